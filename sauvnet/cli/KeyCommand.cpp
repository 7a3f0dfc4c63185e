// sauvnet-cli empreinte: the connection's security settings, and forgetting the key of a
// certificate trusted on first use once the server's owner announced a new one.
#include "cli/CliCommands.h"
#include "cli/CliRun.h"
#include "cli/CliSyntax.h"
#include "core/ProgramFiles.h"
#include "core/TlsSettings.h"

namespace sauvnet {

int Empreinte(const ParsedCommand& command, const Console& console)
{
    const QString settings = ProgramFiles{ProgramFolder(command)}.settings();
    if (!command.has(QStringLiteral("oublier"))) {
        Write(console.out, TlsSettingsText(LoadTlsSettings(settings)));
        return kExitOk;
    }
    if (!ForgetTrustedKey(settings)) {
        Write(console.err, ConsoleLines(QStringLiteral("Impossible d'écrire %1.").arg(settings)));
        return kExitFailed;
    }
    Write(console.out, ConsoleLines(kKeyForgottenText));
    return kExitOk;
}

} // namespace sauvnet
