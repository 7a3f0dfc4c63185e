/*
 * Deletes the dossier's Internet backup inside the shared lookup frame, after two confirmations
 * that both carry the backup's date, then tells the outcome in a box.
 */
#include "core/Ports.h"
#include "core/RunState.h"
#include "transfer/RemoteBackupActions.h"
#include "transfer/WorkflowPorts.h"

namespace sauvnet {

namespace {

bool confirmDeletion(const WorkflowPorts& ports, const QString& dateText)
{
    const QString date = QStringLiteral("\n\ndu ") + dateText;
    // Both questions end with the same date line, so the user sees which backup each one is about.
    return ConfirmTwice(ports.prompter, QStringLiteral("Voulez-vous supprimer la sauvegarde Internet ?") + date,
                        QStringLiteral("Etes-vous bien sûr de vouloir supprimer la sauvegarde Internet ?") + date,
                        ports.state.AppTitle);
}

bool deleteConfirmed(const WorkflowPorts& ports, FtpSession& session, const QString& path)
{
    // The box depends only on what the server answered to the removal.
    const bool removed = session.remove(path);
    if (removed)
        ports.prompter.inform(QStringLiteral("Sauvegarde internet supprimé."), ports.state.AppTitle,
                              Prompter::Icon::Information);
    else
        ports.prompter.inform(QStringLiteral("Impossible de supprimer la sauvegarde internet !"), ports.state.AppTitle,
                              Prompter::Icon::Exclamation);
    return removed;
}

} // namespace

bool DeleteBackup(const WorkflowPorts& ports)
{
    bool removed = false;
    WithBackupLookup(ports, [&](FtpSession& session, const QString& path, const QString& dateText) {
        if (dateText.isEmpty())
            TellNoBackup(ports);
        else if (confirmDeletion(ports, dateText))
            removed = deleteConfirmed(ports, session, path);
        // Cleared on every path: no backup, a declined confirmation, or either outcome of the
        // removal.
        ports.view.setStatus(QString());
    });
    // True only when the user confirmed and the server removed the file.
    return removed;
}

} // namespace sauvnet
