#pragma once

#include <QString>
#include <QStringList>

namespace sauvnet {

// The reception form's choices kept in section "TamponDat" of Sauvnet.ini.
inline const QString kTamponSection = QStringLiteral("TamponDat");

struct ReceptionSettings {
    bool effaceAuto = false; // delete the server copy after a confirmed reception
    int modeCopy = 0;        // index into ModeCopyItems()
};

// The copy destinations, in the order of their stored index.
QStringList ModeCopyItems();

// Values the program never writes (EffaceAuto other than -1 and 0, ModeCopy outside the
// list) read as the defaults.
ReceptionSettings LoadReceptionSettings(const QString& iniPath);
void SaveReceptionSettings(const QString& iniPath, const ReceptionSettings& settings);

} // namespace sauvnet
