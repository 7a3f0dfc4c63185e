/*
 * Whole-command-line checks for installer and planifier, run once each option passed its own
 * check. The install check builds the server settings from the options and hands them to
 * ServerSettingsProblem. The schedule check first rejects control characters in any value, then
 * lets --liste or --retirer stand only alone, and otherwise requires the options of a run to
 * schedule. Each returns "" when the line can run, else the first problem found, in French.
 */
#include "cli/CommandChecks.h"

#include "cli/CliSyntax.h"
#include "cli/ShellQuote.h"
#include "core/ServerSettingsFile.h"

namespace sauvnet {

namespace {

// The options that describe a run to schedule; none of them may be given with --liste or
// --retirer.
const QStringList kRunOptions = {QStringLiteral("dossier"), QStringLiteral("numero"), QStringLiteral("intitule"),
                                 QStringLiteral("aga"),     QStringLiteral("heure"),  QStringLiteral("jour"),
                                 QStringLiteral("verifier")};

QString controlCharacterProblem(const ParsedCommand& command)
{
    // Every given option is checked, not just the run options, and the first offending one in the
    // map's key order is named.
    for (auto it = command.values.begin(); it != command.values.end(); ++it)
        if (HasControlCharacter(it.value()))
            return QStringLiteral("caractère de contrôle (saut de ligne, tabulation...) dans la valeur de --%1")
                .arg(it.key());
    return {};
}

// --liste and --retirer stand alone.
QString aloneProblem(const ParsedCommand& command, const QString& option)
{
    // The option itself is skipped so that it does not clash with itself. Example: option "liste"
    // with --heure given yields "--liste ne se combine pas avec --heure".
    for (const QString& other : kRunOptions + QStringList{QStringLiteral("liste"), QStringLiteral("retirer")})
        if (other != option && command.has(other))
            return QStringLiteral("--%1 ne se combine pas avec --%2").arg(option, other);
    return {};
}

QString missingRunOption(const ParsedCommand& command)
{
    // With --verifier, --dossier is not needed. Without it, dossier is checked first, so it is the
    // option reported when several are missing.
    QStringList required = {QStringLiteral("numero"), QStringLiteral("intitule"), QStringLiteral("heure")};
    if (!command.has(QStringLiteral("verifier")))
        required.prepend(QStringLiteral("dossier"));
    for (const QString& option : required)
        if (!command.has(option))
            return QStringLiteral("option manquante : --%1 (ou --liste, ou --retirer NOM)").arg(option);
    return {};
}

} // namespace

// An absent option gives "" in its field, because QMap::value returns an empty QString for a
// missing key.
ServerSettings InstallSettings(const ParsedCommand& command)
{
    return {command.value(QStringLiteral("server")), command.value(QStringLiteral("user")),
            command.value(QStringLiteral("password")), command.value(QStringLiteral("zipkey"))};
}

QString CheckInstallOptions(const ParsedCommand& command)
{
    return ServerSettingsProblem(InstallSettings(command));
}

QString CheckScheduleOptions(const ParsedCommand& command)
{
    if (QString problem = controlCharacterProblem(command); !problem.isEmpty())
        return problem;
    // liste is tested before retirer, so when both are given the error names --liste against
    // --retirer.
    for (const char* option : {"liste", "retirer"})
        if (command.has(QLatin1String(option)))
            return aloneProblem(command, QLatin1String(option));
    return missingRunOption(command);
}

} // namespace sauvnet
