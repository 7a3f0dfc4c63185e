// sauvnet-cli installer: a program folder for an office, once the programs are installed
// read-only in a system folder.
#include "cli/CliCommands.h"
#include "cli/CliRun.h"
#include "cli/CliSyntax.h"
#include "cli/CommandChecks.h"
#include "cli/OfficeFolder.h"
#include "cli/UserConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace sauvnet {

int Installer(const ParsedCommand& command, const Console& console)
{
    const OfficeFolderRequest request{QDir::cleanPath(QFileInfo(command.argument).absoluteFilePath()),
                                      QCoreApplication::applicationDirPath(), command.value(QStringLiteral("groupe")),
                                      command.has(QStringLiteral("remplacer")), InstallSettings(command)};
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
