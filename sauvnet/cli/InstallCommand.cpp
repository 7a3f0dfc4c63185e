// sauvnet-cli installer: a program folder for an office, once the programs are installed
// read-only in a system folder.
#include "cli/CliCommands.h"
#include "cli/CliMain.h"
#include "cli/CliRun.h"
#include "cli/CliSyntax.h"
#include "cli/CommandChecks.h"
#include "cli/OfficeFolder.h"
#include "cli/UserConfig.h"
#include "core/SecretInput.h"
#include "core/ServerSettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <optional>

namespace sauvnet {

namespace {

std::optional<QString> given(const ParsedCommand& command, const QString& option)
{
    return command.has(option) ? std::optional(command.value(option)) : std::nullopt;
}

// The password and the key, from standard input or the terminal unless given as they are;
// a usage error otherwise.
QString readSecrets(const ParsedCommand& command, const Console& console, ServerSettings& settings)
{
    const QString problem = ReadSecrets(
        settings, given(command, QStringLiteral("password")), given(command, QStringLiteral("zipkey")),
        [&console](const QString& warning) { Write(console.err, QStringLiteral("sauvnet-cli : ") + warning + u'\n'); });
    return problem.isEmpty() ? ServerSettingsProblem(settings) : problem;
}

} // namespace

int Installer(const ParsedCommand& command, const Console& console)
{
    OfficeFolderRequest request{QDir::cleanPath(QFileInfo(command.argument).absoluteFilePath()),
                                QCoreApplication::applicationDirPath(), command.value(QStringLiteral("groupe")),
                                command.has(QStringLiteral("remplacer")), InstallSettings(command)};
    if (const QString problem = readSecrets(command, console, request.settings); !problem.isEmpty())
        return UsageError(console, problem, command);
    if (const QString problem = MakeOfficeFolder(request); !problem.isEmpty()) {
        Write(console.err, ConsoleLines(problem));
        return kExitFailed;
    }
    Write(console.out, ConsoleLines(QStringLiteral("Dossier du programme prêt : %1\nLes commandes sauvnet, expedix et "
                                                   "sauvnet-cli l'utilisent désormais (enregistré dans %2).")
                                        .arg(request.dir, RecordedProgramDirFile())));
    return kExitOk;
}

} // namespace sauvnet
