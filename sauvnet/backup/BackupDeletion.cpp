/*
 * Deletes the dossier's Internet backup after two confirmations and reports the outcome in a box.
 * DeleteBackup lets WithBackupLookup find the archive and its date. Nothing is asked or removed
 * when no date comes back. The status line is cleared at the end in every case.
 */
#include "Ports.h"
#include "RemoteBackupActions.h"
#include "RunState.h"

namespace {

// Both OK/Cancel boxes; the second one defaults to Cancel.
bool confirmDeletion(const BackupActionContext& ctx, const QString& dateText)
{
    // The date goes two lines below each question, so both boxes show which backup would go.
    const QString date = QStringLiteral("\n\ndu ") + dateText;
    const QString& title = ctx.state.AppTitle;
    // The && means the second box opens only when the first is confirmed, and any refusal stops
    // the deletion.
    return ctx.prompter.confirm(QStringLiteral("Voulez-vous supprimer la sauvegarde Internet ?") + date, title, false)
        && ctx.prompter.confirm(
               QStringLiteral("Etes-vous bien sûr de vouloir supprimer la sauvegarde Internet ?") + date, title, true);
}

bool deleteConfirmed(const BackupActionContext& ctx, FtpSession& session, const QString& path)
{
    // The outcome box's text and icon follow the server's answer to the removal.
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
    // The lookup hands over the session, the archive path and its date text. An empty date text
    // stands for "no backup found".
    WithBackupLookup(ctx, busy, [&](FtpSession& session, const QString& path, const QString& dateText) {
        if (dateText.isEmpty())
            TellNoBackup(ctx);
        else if (confirmDeletion(ctx, dateText))
            removed = deleteConfirmed(ctx, session, path);
        // Runs after every branch, so no lookup message is left behind.
        ctx.view.setStatus(QString());
    });
    // Stays false when there was no backup, the user refused, or the server would not remove it.
    return removed;
}
