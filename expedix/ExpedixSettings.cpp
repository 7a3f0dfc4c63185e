/*
 * Maps the launcher's three fields to the keys NumDossier, IntituleDossier and Tampon in section
 * "General" of Expedix.ini in the program folder. Loading returns each value exactly as stored,
 * and saving trims blanks from every value before writing it.
 */
#include "expedix/ExpedixSettings.h"

#include "core/IniFile.h"
#include "core/Paths.h"
#include "expedix/FieldRules.h"

namespace sauvnet {

namespace {
const QString kSection = QStringLiteral("General");
const QString kNumber = QStringLiteral("NumDossier");
const QString kTitle = QStringLiteral("IntituleDossier");
const QString kTampon = QStringLiteral("Tampon");
} // namespace

QString ExpedixIniPath(const QString& programDir)
{
    return JoinPath(programDir, QStringLiteral("Expedix.ini"));
}

ExpedixFields LoadExpedixSettings(const QString& iniPath)
{
    return {ReadIni(iniPath, kSection, kNumber), ReadIni(iniPath, kSection, kTitle),
            ReadIni(iniPath, kSection, kTampon)};
}

void SaveExpedixSettings(const QString& iniPath, const ExpedixFields& fields)
{
    // Trimming happens only on save, so a value written into the file by hand with surrounding
    // blanks still loads with them.
    WriteIni(iniPath, kSection, kNumber, TrimBlanks(fields.number));
    WriteIni(iniPath, kSection, kTitle, TrimBlanks(fields.title));
    WriteIni(iniPath, kSection, kTampon, TrimBlanks(fields.tampon));
}

} // namespace sauvnet
