#pragma once

#include "core/ServerSettings.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace sauvnet {

// A Sauvnet.cfg as damage leaves it, and the reason the programs must give for refusing it.
struct DamagedServerSettings {
    const char* what;
    QByteArray bytes;
    QString reason;
};

// Each damage a settings file meets, made from the sound record of `settings`: cut at
// the archive key and elsewhere, grown by a byte, random bytes, the zeros a crash can
// leave, and a field that deciphers to a control character.
QList<DamagedServerSettings> DamagedServerSettingsFiles(const ServerSettings& settings);

} // namespace sauvnet
