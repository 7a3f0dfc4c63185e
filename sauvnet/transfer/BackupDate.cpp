/*
 * Looks up the dossier's backup through the shared lookup frame and shows its date in an
 * information box, or the no-backup box when the lookup found none.
 */
#include "core/Ports.h"
#include "core/RunState.h"
#include "transfer/RemoteBackupActions.h"
#include "transfer/WorkflowPorts.h"

namespace sauvnet {

bool ShowLastBackupDate(const WorkflowPorts& ports)
{
    bool shown = false;
    WithBackupLookup(ports, [&ports, &shown](FtpSession&, const QString&, const QString& dateText) {
        if (dateText.isEmpty()) {
            TellNoBackup(ports);
            return;
        }
        ports.prompter.inform(QStringLiteral("Dernière sauvegarde Internet:\n\nLe ") + dateText, ports.state.AppTitle,
                              Prompter::Icon::Information);
        ports.view.setStatus(QString());
        shown = true;
    });
    // True only once the date box was shown; false when the names were refused or no backup was
    // found.
    return shown;
}

} // namespace sauvnet
