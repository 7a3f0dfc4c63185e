/*
 * Sends Tampon.dat to the server as the dossier's Tampon archive. SendTampon checks that the file
 * exists and that the dossier names are usable. archiveAndSend then packs the file with ZipTampon,
 * opens a connection and uploads it through UploadTampon. An ArchiveCheck over the packed archive
 * decides, during the upload, whether the earlier remote archive may be replaced. The result enum
 * records where the sequence stopped, and KeepsFormOpen turns that into whether the window stays
 * open.
 */
#include "transfer/TamponSend.h"

#include "core/FailureBox.h"
#include "core/Paths.h"
#include "core/RunState.h"
#include "store/FtpConnection.h"
#include "store/RemoteLayout.h"
#include "store/RemoteLookup.h"
#include "store/zip/ZipArchive.h"
#include "transfer/ArchiveCheck.h"
#include "transfer/ArchiveTransfer.h"
#include "transfer/DossierNames.h"
#include "transfer/WorkflowPorts.h"
#include "transfer/ZipProgressDisplay.h"

namespace sauvnet {

namespace {

const QString kSendFailed = QStringLiteral("Erreur pendant l'envoi du fichier.");

void tell(const WorkflowPorts& ports, const QString& text, Prompter::Icon icon)
{
    ports.prompter.inform(text, ports.state.AppTitle, icon);
}

void sendOver(FtpSession& session, const WorkflowPorts& ports, ArchiveCheck& check, TamponSendResult& result)
{
    ports.view.setStatus(QStringLiteral("Envoi du fichier Tampon.dat en cours ..."));
    // The upload asks the check through this callback before it lets the new archive replace the
    // earlier one.
    const ArchiveUpload sent = UploadTampon(session, ports, [&check] { return check.passed(); });
    // This is tested before the upload result, so a refused archive reports as NotArchived
    // whatever the upload returned.
    if (check.refused()) {
        TellArchiveRefused(ports, QStringLiteral("L'archive du fichier Tampon.dat"));
        result = TamponSendResult::NotArchived;
        return;
    }
    if (!sent) {
        TellFailure(ports.state, ports.view, ports.prompter, kSendFailed, UploadSafeText(sent, kPreviousTamponKeptText),
                    session.failureCause());
        result = TamponSendResult::UploadFailed;
        return;
    }
    ports.view.setStatus(QStringLiteral("Envoi terminé."));
    tell(ports, QStringLiteral("Envoi du fichier Tampon.dat terminé sans erreur."), Prompter::Icon::Information);
    result = TamponSendResult::Sent;
}

TamponSendResult archiveAndSend(const WorkflowPorts& ports)
{
    if (!ZipTampon(ports)) {
        // A cancelled compression only updates the status bar and shows no box.
        if (ports.state.Cancel.raised()) {
            ports.view.setStatus(kCancelledText);
            return TamponSendResult::NotArchived;
        }
        ports.view.setStatus(kSendFailed);
        tell(ports, QStringLiteral("Le fichier Tampon.dat n'a pas pu être compressé : il n'a pas été envoyé."),
             Prompter::Icon::Exclamation);
        return TamponSendResult::NotArchived;
    }
    // The result stays NotConnected when the connection never reaches sendOver.
    TamponSendResult result = TamponSendResult::NotConnected;
    ArchiveCheck check(ports.state.files().workArchive(), ports.state.zipPassword(), {kTamponName},
                       CancelRequested(ports.state));
    WithFtpConnection(
        ports.state, ports.view, ports.prompter, ports.net,
        [&](FtpSession& session) { sendOver(session, ports, check, result); }, ports.timeouts);
    return result;
}

} // namespace

bool KeepsFormOpen(TamponSendResult result)
{
    // Returns true for Refused, NotArchived, NotConnected and UploadFailed.
    return result != TamponSendResult::Sent && result != TamponSendResult::Missing;
}

TamponSendResult SendTampon(const WorkflowPorts& ports)
{
    if (!FileExists(ports.state.files().tampon())) {
        tell(ports, QStringLiteral("Le Fichier Tampon.dat est introuvable !"), Prompter::Icon::Information);
        return TamponSendResult::Missing;
    }
    if (!CheckRemoteNames(ports.state, ports.prompter))
        return TamponSendResult::Refused;
    ports.view.setBusy(true);
    const TamponSendResult result = archiveAndSend(ports);
    // Runs whatever archiveAndSend returned, so no Temp.zip is left behind; busy is cleared only
    // after the deletion.
    DeleteIfExists(ports.state.files().workArchive());
    ports.view.setBusy(false);
    return result;
}

bool ZipTampon(const WorkflowPorts& ports)
{
    RunState& state = ports.state;
    StartZipStep(ports.view, QStringLiteral("Compression du fichier Tampon.dat en cours ..."));
    // Any leftover archive is removed first, so ZipAdd builds a fresh one.
    DeleteIfExists(state.files().workArchive());
    // Deflated even when it does not shrink: receivers in service may expect it.
    const ZipAddResult packed =
        ZipAdd(state.files().workArchive(), state.files().tampon(), state.zipPassword(),
               TamponEncryptionSetting(state.files().settings()), CompressionProgress(ports.view),
               CancelRequested(state), nullptr, ZipStorage::DeflateAll);
    // Only an archive that holds the Tampon file under its own name may replace the one on
    // the server.
    return packed.status == ZipStatus::Ok && packed.members == QStringList{kTamponName};
}

ArchiveUpload UploadTampon(FtpSession& session, const WorkflowPorts& ports, const std::function<bool()>& replaceAllowed)
{
    // The remote path is built from the session's current directory, so the archive goes under
    // whatever directory the session is in.
    return UploadArchive(session, ports, ports.state.files().workArchive(),
                         TamponArchivePath(GetFtpCurrentDir(session), ports.state), replaceAllowed);
}

} // namespace sauvnet
