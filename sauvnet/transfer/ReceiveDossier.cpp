/*
 * Receives a dossier. Once the remote names pass, it opens an FTP connection with the view busy
 * and finds the backup archive. It asks through BeginReception, downloads the archive into the
 * work archive and hands it to DecompressDossier. The chain stops at the first step that returns
 * false. RestoreDetails builds the text shown under the confirmations.
 */
#include "transfer/ReceiveDossier.h"

#include "core/FailureBox.h"
#include "core/Paths.h"
#include "core/RunState.h"
#include "store/FtpConnection.h"
#include "store/FtpFailure.h"
#include "store/RemoteLayout.h"
#include "store/RemoteLookup.h"
#include "transfer/ArchiveTransfer.h"
#include "transfer/DecompressDossier.h"
#include "transfer/DossierNames.h"
#include "transfer/LocalCause.h"
#include "transfer/ReceptionStart.h"
#include "transfer/SetAsideRecovery.h"
#include "transfer/WorkflowPorts.h"

namespace sauvnet {

namespace {

const QString kCrLf2 = QStringLiteral("\r\n\r\n");
const QString kReceiveFailed = QStringLiteral("Erreur pendant la réception du fichier.");

// The chain stops at the first step that returns false; the closing box quotes the dossier as
// DossierLabel gives it.
bool receiveOver(FtpSession& session, const WorkflowPorts& ports, const RestoreChoice& choice)
{
    RunState& state = ports.state;
    const auto info =
        ArchiveToReceive(session, ports, BackupArchivePath, QStringLiteral("Aucune sauvegarde présente sur Internet !"),
                         QStringLiteral("Aucune sauvegarde sur Internet."));
    if (!info)
        return false;
    // Here true always asks for confirmation, where the Tampon reception passes the request's own
    // choice.
    if (!BeginReception(ports, true, QStringLiteral("du dossier Bilvaron"),
                        RestoreDetails(state.DossierNum, state.DossierTitle, choice, info->dateText)))
        return false;
    if (!DownloadDossier(session, ports, choice, info->path, info->size)) {
        ports.view.setStatus(kReceiveFailed);
        return false;
    }
    ports.view.setStatus(QStringLiteral("Réception terminé."));
    ports.prompter.inform(QStringLiteral("Réception du dossier Bilvaron '") + DossierLabel(state)
                              + QStringLiteral("' terminé sans erreur."),
                          state.AppTitle, Prompter::Icon::Information);
    return true;
}

} // namespace

bool ReceiveDossier(const WorkflowPorts& ports, const RestoreChoice& choice)
{
    if (!CheckRemoteNames(ports.state, ports.prompter))
        return false;
    ports.view.setBusy(true);
    // Stays false if WithFtpConnection never runs the callback.
    bool restored = false;
    WithFtpConnection(
        ports.state, ports.view, ports.prompter, ports.net,
        [&](FtpSession& session) { restored = receiveOver(session, ports, choice); }, ports.timeouts);
    // Busy is cleared once WithFtpConnection returns, whatever the outcome.
    ports.view.setBusy(false);
    return restored;
}

QString RestoreDetails(const QString& num, const QString& title, const RestoreChoice& choice, const QString& dateText)
{
    QString type = TransferTypeText(choice.type);
    if (TransferTypeHasYear(choice.type))
        type += QStringLiteral(" (") + choice.year + QLatin1Char(')');
    // For P00123, DUPONT and a type with a year, this gives \r\n\r\nP00123 - DUPONT\r\n\r\n<type>
    // (<year>)\r\n\r\nDate de la sauvegarde: <date>.
    return kCrLf2 + num + QStringLiteral(" - ") + title + kCrLf2 + type + kCrLf2
           + QStringLiteral("Date de la sauvegarde: ") + dateText;
}

bool DownloadDossier(FtpSession& session, const WorkflowPorts& ports, const RestoreChoice& choice,
                     const QString& remotePath, qint64 total)
{
    // A short or failed download is never extracted.
    const DownloadResult fetched =
        DownloadArchive(session, ports, remotePath, total, ports.state.files().workArchive());
    if (fetched == DownloadResult::Ok)
        return DecompressDossier(ports, choice);
    // A result with its own refusal text shows that text, plus the program folder's write cause
    // when there was no room. Otherwise TellFailure shows the session's failure cause, with the
    // same folder cause when the local file failed.
    if (const QString refusal = DownloadRefusalText(fetched); !refusal.isEmpty())
        ports.prompter.inform(
            fetched == DownloadResult::NoRoom ? refusal + kCrLf2 + FolderWriteCause(ports.state.ProgramDir) : refusal,
            ports.state.AppTitle, Prompter::Icon::Exclamation);
    else
        TellFailure(ports.state, ports.view, ports.prompter, kReceiveFailed, kDossierKeptText,
                    session.lastFailure() == FtpFailure::LocalFile
                        ? session.failureCause() + kCrLf2 + FolderWriteCause(ports.state.ProgramDir)
                        : session.failureCause());
    return false;
}

} // namespace sauvnet
