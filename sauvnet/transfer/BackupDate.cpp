#include "core/Ports.h"
#include "transfer/RemoteBackupActions.h"
#include "core/RunState.h"

namespace sauvnet {

bool ShowLastBackupDate(const BackupActionContext& ctx, bool& busy)
{
    bool shown = false;
    WithBackupLookup(ctx, busy, [&ctx, &shown](FtpSession&, const QString&, const QString& dateText) {
        if (dateText.isEmpty()) {
            TellNoBackup(ctx);
            return;
        }
        ctx.prompter.inform(QStringLiteral("Dernière sauvegarde Internet:\n\nLe ") + dateText, ctx.state.AppTitle,
                            Prompter::Icon::Information);
        ctx.view.setStatus(QString());
        shown = true;
    });
    return shown;
}

} // namespace sauvnet
