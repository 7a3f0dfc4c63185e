/*
 * Frames the date and deletion actions: the remote names are checked, a connection is opened, the
 * backup archive is looked up at its path in the current remote folder, and the body runs with
 * that path and a date text.
 */
#include "transfer/BackupFrame.h"

#include "core/Ports.h"
#include "core/RunState.h"
#include "store/FtpConnection.h"
#include "store/RemoteLayout.h"
#include "store/RemoteLookup.h"
#include "transfer/DossierNames.h"
#include "transfer/SetAsideRecovery.h"
#include "transfer/WorkflowPorts.h"

namespace sauvnet {

void WithBackupLookup(const WorkflowPorts& ports, const BackupBody& body)
{
    const RunState& state = ports.state;
    // A refusal returns before any connection is made, so body never runs.
    if (!CheckRemoteNames(state, ports.prompter))
        return;
    WithFtpConnection(
        ports.state, ports.view, ports.prompter, ports.net,
        [&](FtpSession& session) {
            const QString path = BackupArchivePath(GetFtpCurrentDir(session), state);
            const auto info = LookUpArchive(session, ports.prompter, state.AppTitle, path);
            // The date text is built with the run's UTC offset and today's date; it stays empty
            // when the lookup found no archive.
            body(session, path, info ? FileDateText(*info, state.UtcOffsetHours, ports.clock.now().date()) : QString());
        },
        ports.timeouts);
}

void TellNoBackup(const WorkflowPorts& ports)
{
    ports.prompter.inform(QStringLiteral("Aucune sauvegarde présente sur Internet !"), ports.state.AppTitle,
                          Prompter::Icon::Exclamation);
}

} // namespace sauvnet
