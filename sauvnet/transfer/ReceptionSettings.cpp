/*
 * Reads and writes the reception form's two choices in the Tampon section of the ini file.
 * EffaceAuto is stored as -1 for true and 0 for false, and ModeCopy as an index into
 * ModeCopyItems(). Loading checks both values, and any other value falls back to the default.
 */
#include "transfer/ReceptionSettings.h"

#include "core/IniFile.h"
#include "core/TextRules.h"

namespace sauvnet {

namespace {
const QString kEffaceAutoKey = QStringLiteral("EffaceAuto");
const QString kModeCopyKey = QStringLiteral("ModeCopy");
} // namespace

QStringList ModeCopyItems()
{
    // The position in this list is the number stored as ModeCopy, so inserting or reordering items
    // changes what saved settings mean.
    return {QStringLiteral("Dossier compta"), QStringLiteral("Unité de disquette A:"),
            QStringLiteral("Unité de disquette B:"), QStringLiteral("Unité de disque C: (Racine)"),
            QStringLiteral("Dossier 'Mes Documents'")};
}

ReceptionSettings LoadReceptionSettings(const QString& iniPath)
{
    ReceptionSettings s;
    // Only -1 turns deletion on; any other value, 1 included, leaves it off.
    s.effaceAuto = ValWhole(ReadIni(iniPath, kTamponSection, kEffaceAutoKey)) == -1;
    const long long mode = ValWhole(ReadIni(iniPath, kTamponSection, kModeCopyKey));
    // An index past the list's end, or below zero, keeps the default of 0.
    if (mode >= 0 && mode < ModeCopyItems().size())
        s.modeCopy = static_cast<int>(mode);
    return s;
}

void SaveReceptionSettings(const QString& iniPath, const ReceptionSettings& settings)
{
    WriteIni(iniPath, kTamponSection, kEffaceAutoKey, settings.effaceAuto ? QStringLiteral("-1") : QStringLiteral("0"));
    WriteIni(iniPath, kTamponSection, kModeCopyKey, QString::number(settings.modeCopy));
}

} // namespace sauvnet
