/*
 * Receives the Tampon.dat file of the current dossier. ReceiveTampon checks names, clears any
 * local Tampon.dat and opens a connection. receiveOver finds the remote archive, optionally
 * confirms, downloads it and extracts the single member. When confirmation was asked, deliver then
 * copies the file to the chosen medium and may delete the server copy. Failures become FetchResult
 * values whose wording FetchFailureText gives; TamponOutcome tells the caller whether it worked
 * and the file's date.
 */
#include "transfer/ReceiveTampon.h"

#include "core/Paths.h"
#include "core/RunState.h"
#include "store/FtpConnection.h"
#include "store/RemoteLayout.h"
#include "store/RemoteLookup.h"
#include "store/zip/ZipArchive.h"
#include "transfer/ArchiveTransfer.h"
#include "transfer/DossierNames.h"
#include "transfer/LocalCause.h"
#include "transfer/ReceptionSettings.h"
#include "transfer/ReceptionStart.h"
#include "transfer/SetAsideRecovery.h"
#include "transfer/WorkflowPorts.h"
#include "transfer/ZipProgressDisplay.h"

namespace sauvnet {

namespace {

const QString kCrLf2 = QStringLiteral("\r\n\r\n");

// Only a reception that would have deleted the server copy needs to say it did not.
QString keptNote(const TamponRequest& request)
{
    // For example, confirm true with effaceAuto false gives no note, since the server copy stays
    // in any case.
    if (!request.confirm || !request.effaceAuto)
        return QString();
    return kCrLf2 + QStringLiteral("Le fichier Tampon.dat est conservé sur Internet.");
}

void tellFetchFailure(const WorkflowPorts& ports, const TamponRequest& request, FetchResult result)
{
    // A cancelled fetch shows no box at all, whatever the result.
    if (ports.state.Cancel.raised())
        return; // the status bar says it
    ports.view.setStatus(QStringLiteral("Erreur pendant la réception du fichier."));
    // Only failures on the local side point at the program folder; a damaged or wrong-password
    // archive does not.
    const bool local = result == FetchResult::CannotWrite || result == FetchResult::NoRoom;
    const QString cause = local ? kCrLf2 + FolderWriteCause(ports.state.ProgramDir) : QString();
    ports.prompter.inform(FetchFailureText(result) + cause + keptNote(request), ports.state.AppTitle,
                          Prompter::Icon::Exclamation);
}

// The copy to the medium; then, and only then, the server copy may go.
bool deliver(FtpSession& session, const WorkflowPorts& ports, const TamponRequest& request, const QString& remote)
{
    const RunState& state = ports.state;
    // QList::value gives an empty name when copyMode falls outside the list.
    const QString dest = ModeCopyItems().value(static_cast<int>(request.copyMode));
    ports.view.setStatus(QStringLiteral("Copie en cours sur ") + dest + QStringLiteral(" ..."));
    const bool copied = CopyTampon(state.files().tampon(), TamponCopyTarget(request.copyMode, state));
    // The local Tampon.dat is removed whether or not the copy worked, so after deliver the program
    // folder keeps no copy.
    DeleteIfExists(state.files().tampon());
    // A failed copy returns before any remote removal, so the server copy survives to be fetched
    // again.
    if (!copied) {
        ports.prompter.inform(QStringLiteral("Impossible de copier le fichier Tampon.dat sur le support !") + kCrLf2
                                  + dest + kCrLf2 + TamponCopyCause(request.copyMode, state) + keptNote(request),
                              state.AppTitle, Prompter::Icon::Exclamation);
        return false;
    }
    QString note;
    // A failed removal only adds a note; the reception still counts as done.
    if (request.effaceAuto && !session.remove(remote))
        note = kCrLf2 + QStringLiteral("Impossible d'effacer le fichier Tampon.dat sur Internet.");
    ports.view.setStatus(QStringLiteral("Réception terminé."));
    ports.prompter.inform(QStringLiteral("Réception du fichier Tampon.dat terminé sans erreur.") + note, state.AppTitle,
                          Prompter::Icon::Information);
    return true;
}

bool receiveOver(FtpSession& session, const WorkflowPorts& ports, const TamponRequest& request, TamponOutcome& outcome)
{
    RunState& state = ports.state;
    const auto info = ArchiveToReceive(session, ports, TamponArchivePath,
                                       QStringLiteral("Aucun fichier Tampon.dat présent sur Internet !"),
                                       QStringLiteral("Aucun fichier Tampon.dat sur Internet."));
    if (!info)
        return false;
    // Set before the confirmation, so the caller gets the file's date even when the user declines
    // or the download fails.
    outcome.fileDate = info->dateText;
    if (!BeginReception(ports, request.confirm, QStringLiteral("du fichier Tampon.dat"),
                        ReceptionDetails(state.DossierNum, state.DossierTitle, request.typeText, outcome.fileDate)))
        return false;
    const FetchResult fetched = DownloadTampon(session, ports, info->path, info->size);
    if (fetched != FetchResult::Ok) {
        tellFetchFailure(ports, request, fetched);
        return false;
    }
    // Without confirmation, the extracted Tampon.dat stays in the program folder and the server
    // copy is kept; with it, the result is deliver's.
    return !request.confirm || deliver(session, ports, request, info->path);
}

} // namespace

TamponOutcome ReceiveTampon(const WorkflowPorts& ports, const TamponRequest& request)
{
    TamponOutcome outcome;
    if (!CheckRemoteNames(ports.state, ports.prompter))
        return outcome;
    ports.view.setBusy(true);
    // Removes a Tampon.dat left from an earlier run, so it is not taken for this reception's file.
    DeleteIfExists(ports.state.files().tampon());
    WithFtpConnection(
        ports.state, ports.view, ports.prompter, ports.net,
        [&](FtpSession& session) { outcome.done = receiveOver(session, ports, request, outcome); }, ports.timeouts);
    ports.view.setBusy(false);
    return outcome;
}

FetchResult DownloadTampon(FtpSession& session, const WorkflowPorts& ports, const QString& remotePath, qint64 total)
{
    // Only a complete download is unzipped; every other result maps to its own FetchResult.
    switch (DownloadArchive(session, ports, remotePath, total, ports.state.files().workArchive())) {
    case DownloadResult::Ok: return UnzipTampon(ports);
    case DownloadResult::TooLarge: return FetchResult::TooLarge;
    case DownloadResult::NoRoom: return FetchResult::NoRoom;
    case DownloadResult::Interrupted: break;
    }
    // Also reached for a value outside the enum.
    return FetchResult::Interrupted;
}

FetchResult UnzipTampon(const WorkflowPorts& ports)
{
    const RunState& state = ports.state;
    StartZipStep(ports.view, QStringLiteral("Décompression du fichier en cours ..."));
    ViewPort& view = ports.view;
    // Whatever its letter case in the archive, the member lands as Tampon.dat.
    const ZipStatus status = ZipExtractMember(
        state.files().workArchive(), state.zipPassword(), kTamponName, state.files().tampon(),
        [&view](int) { view.yield(); }, CancelRequested(state));
    // The work archive is deleted whatever the status, so a rejected archive does not stay among
    // the program's files.
    DeleteIfExists(state.files().workArchive());
    switch (status) {
    case ZipStatus::Ok: return FetchResult::Ok;
    case ZipStatus::WrongPassword: return FetchResult::WrongPassword;
    case ZipStatus::NoMatch: return FetchResult::NoTamponInside;
    case ZipStatus::Unprotected: return FetchResult::Unprotected;
    case ZipStatus::WriteFailed:
    // Both local write failures share CannotWrite, which tellFetchFailure explains with the
    // program folder's write cause.
    case ZipStatus::DiskFull: return FetchResult::CannotWrite;
    case ZipStatus::CannotDecompress:
    case ZipStatus::UnsafeNames:
    case ZipStatus::ReadFailed:
    // A cancellation reads as Damaged here, but tellFetchFailure shows no box once Cancel is
    // raised.
    case ZipStatus::Cancelled: break;
    }
    return FetchResult::Damaged;
}

QString FetchFailureText(FetchResult result)
{
    switch (result) {
    // Ok has no text; the return after the switch covers values outside the enum.
    case FetchResult::Ok: return QString();
    case FetchResult::Interrupted: return QStringLiteral("La réception du fichier Tampon.dat n'a pas abouti.");
    // Too large and no room reuse the wording of the dossier download.
    case FetchResult::TooLarge: return DownloadRefusalText(DownloadResult::TooLarge);
    case FetchResult::NoRoom: return DownloadRefusalText(DownloadResult::NoRoom);
    case FetchResult::Unprotected:
        return QStringLiteral("Le fichier Tampon.dat reçu n'est pas protégé par le mot de passe du dossier : il est "
                              "refusé.");
    case FetchResult::WrongPassword:
        return QStringLiteral("Le fichier Tampon.dat reçu ne peut pas être décompressé : mot de passe incorrect.");
    case FetchResult::Damaged:
        return QStringLiteral("Le fichier Tampon.dat reçu ne peut pas être décompressé : archive endommagée ou "
                              "incomplète.");
    case FetchResult::NoTamponInside: return QStringLiteral("L'archive reçue ne contient pas de fichier Tampon.dat.");
    case FetchResult::CannotWrite:
        return QStringLiteral("Impossible d'écrire le fichier Tampon.dat dans le dossier du programme.");
    }
    return QString();
}

QString ReceptionDetails(const QString& num, const QString& title, const QString& typeText, const QString& fileDate)
{
    // Same layout as RestoreDetails, with the type text given ready: \r\n\r\nnum -
    // title\r\n\r\ntype\r\n\r\nDate du fichier: date.
    return kCrLf2 + num + QStringLiteral(" - ") + title + kCrLf2 + typeText + kCrLf2
           + QStringLiteral("Date du fichier: ") + fileDate;
}

} // namespace sauvnet
