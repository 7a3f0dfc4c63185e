/*
 * Backs up the dossier. It checks that Dossier.dat is present and that the remote names are
 * acceptable. It compresses the folder into Temp.zip, then uploads the archive over one FTP
 * connection. The server is contacted only after a ready archive exists, so a failed compression
 * never touches the backup. The view stays busy from compression to the end. Temp.zip is deleted
 * on every path once that phase starts.
 */
#include "SendDossier.h"

#include "ArchiveTransfer.h"
#include "BackupPorts.h"
#include "DossierNames.h"
#include "FtpConnection.h"
#include "Paths.h"
#include "RemoteLayout.h"
#include "RemoteLookup.h"
#include "RunState.h"
#include "ZipArchive.h"
#include "ZipProgressDisplay.h"

#include <QFile>

namespace {

// Shared by a failed compression and a failed upload.
const QString kSendFailed = QStringLiteral("Erreur pendant l'envoi du fichier.");

void tell(const BackupPorts& ports, const QString& text, Prompter::Icon icon)
{
    ports.prompter.inform(text, ports.state.AppTitle, icon);
}

// An empty or unreadable archive must never replace a backup.
bool archiveReady(const QString& path)
{
    QFile file(path);
    // QFile::size() is 0 for a missing file, so a missing archive fails the first test.
    return file.size() > 0 && file.open(QIODevice::ReadOnly);
}

void sendOver(FtpSession& session, const BackupPorts& ports, bool& sent)
{
    ports.view.setStatus(QStringLiteral("Envoi du fichier en cours ..."));
    // sent is written through the reference, because the result leaves through WithFtpConnection's
    // callback.
    sent = UploadDossier(session, ports);
    if (!sent) {
        ports.view.setStatus(kSendFailed);
        return;
    }
    ports.view.setStatus(QStringLiteral("Envoi terminé."));
    tell(ports,
         QStringLiteral("Envoi du dossier Bilvaron '") + DossierLabel(ports.state)
             + QStringLiteral("' terminé sans erreur."),
         Prompter::Icon::Information);
}

} // namespace

bool SendDossier(const BackupPorts& ports)
{
    RunState& state = ports.state;
    // Without Dossier.dat nothing is compressed, the view is never made busy, and a box names the
    // dossier.
    if (!FileExists(JoinPath(state.DossierPath, QStringLiteral("Dossier.dat")))) {
        tell(ports, QStringLiteral("Le Dossier Bilvaron '") + DossierLabel(state) + QStringLiteral("' est introuvable !"),
             Prompter::Icon::Information);
        return false;
    }
    // Names the server would refuse stop the send before any work.
    if (!CheckRemoteNames(state, ports.prompter))
        return false;
    ports.view.setBusy(true);
    bool sent = false;
    // A failed connection leaves sent false, as does a failed upload.
    if (CompressDossier(ports)) {
        WithFtpConnection(
            state, ports.view, ports.prompter, ports.net,
            [&](FtpSession& session) { sendOver(session, ports, sent); }, ports.timeouts);
    } else {
        ports.view.setStatus(kSendFailed);
        tell(ports,
             QStringLiteral("L'archive du dossier Bilvaron '") + DossierLabel(state)
                 + QStringLiteral("' n'a pas pu être créée : la sauvegarde sur Internet n'a pas été modifiée."),
             Prompter::Icon::Exclamation);
    }
    // Runs whether compression, connection or upload failed, so no archive stays in the program
    // folder.
    DeleteIfExists(state.TempZipPath);
    ports.view.setBusy(false);
    return sent;
}

bool CompressDossier(const BackupPorts& ports)
{
    RunState& state = ports.state;
    StartZipStep(ports.view, QStringLiteral("Compression du dossier ") + state.DossierNum + QStringLiteral(" en cours ..."));
    // The path is kept in the run state for UploadDossier and the cleanup in SendDossier.
    state.TempZipPath = JoinPath(state.ProgramDir, QStringLiteral("Temp.zip"));
    // Any earlier Temp.zip goes first, so the archive holds only this run's files.
    DeleteIfExists(state.TempZipPath);
    // DossierPath ends with a separator, as in ".../P00001/", so "*.*" names every file in it.
    const ZipStatus status = ZipAdd(state.TempZipPath, state.DossierPath + QStringLiteral("*.*"), state.zipPassword(),
                                    ZipEncryptionSetting(state.IniPath), CompressionProgress(ports.view));
    // A zip reported as successful is still refused if it is empty or cannot be opened.
    return status == ZipStatus::Ok && archiveReady(state.TempZipPath);
}

bool UploadDossier(FtpSession& session, const BackupPorts& ports)
{
    return UploadArchive(session, ports, ports.state.TempZipPath,
                         BackupArchivePath(GetFtpCurrentDir(session), ports.state));
}
