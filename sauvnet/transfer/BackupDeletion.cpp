#include "core/Ports.h"
#include "transfer/RemoteBackupActions.h"
#include "core/RunState.h"

namespace sauvnet {

namespace {

bool confirmDeletion(const BackupActionContext& ctx, const QString& dateText)
{
    const QString date = QStringLiteral("\n\ndu ") + dateText;
    return ConfirmTwice(ctx.prompter, QStringLiteral("Voulez-vous supprimer la sauvegarde Internet ?") + date,
                        QStringLiteral("Etes-vous bien sûr de vouloir supprimer la sauvegarde Internet ?") + date,
                        ctx.state.AppTitle);
}

bool deleteConfirmed(const BackupActionContext& ctx, FtpSession& session, const QString& path)
{
    const bool removed = session.remove(path);
    if (removed)
        ctx.prompter.inform(QStringLiteral("Sauvegarde internet supprimé."), ctx.state.AppTitle,
                            Prompter::Icon::Information);
    else
        ctx.prompter.inform(QStringLiteral("Impossible de supprimer la sauvegarde internet !"), ctx.state.AppTitle,
                            Prompter::Icon::Exclamation);
    return removed;
}

} // namespace

bool DeleteBackup(const BackupActionContext& ctx, bool& busy)
{
    bool removed = false;
    WithBackupLookup(ctx, busy, [&](FtpSession& session, const QString& path, const QString& dateText) {
        if (dateText.isEmpty())
            TellNoBackup(ctx);
        else if (confirmDeletion(ctx, dateText))
            removed = deleteConfirmed(ctx, session, path);
        ctx.view.setStatus(QString());
    });
    return removed;
}

} // namespace sauvnet
