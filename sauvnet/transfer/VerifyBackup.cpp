/*
 * Downloads the dossier's backup into the work archive, checks it the way a restore would, deletes
 * it and tells the user the outcome. VerifyBackup checks the remote names, marks the view busy and
 * runs verifyOver inside an FTP connection. verifyOver finds and fetches the archive, problemOf
 * verifies every member and the title, and weakCipherAdvice appends a note when the cipher is
 * traditional or mixed. Once fetched, the work archive is deleted before either message is shown,
 * so only the server's copy remains.
 */
#include "transfer/VerifyBackup.h"

#include "core/AnsiLines.h"
#include "core/FailureBox.h"
#include "core/Paths.h"
#include "core/RunState.h"
#include "core/TitleFile.h"
#include "store/FtpConnection.h"
#include "store/RemoteLayout.h"
#include "store/zip/ZipArchive.h"
#include "transfer/ArchiveTransfer.h"
#include "transfer/DossierNames.h"
#include "transfer/ReceptionStart.h"
#include "transfer/WorkflowPorts.h"

namespace sauvnet {

namespace {

const QString kUnreadable = QStringLiteral("Sauvegarde Internet illisible.");

// Gives the reason that follows "ne pourrait pas être restaurée : "; any status without its own
// text reads as damaged or incomplete.
QString zipProblem(ZipStatus status)
{
    switch (status) {
    case ZipStatus::WrongPassword:
        return QStringLiteral("son mot de passe n'est pas celui de ce poste (clé d'archive et numéro du dossier).");
    case ZipStatus::Unprotected: return QStringLiteral("elle contient des fichiers sans mot de passe.");
    case ZipStatus::Cancelled: return kCancelledText;
    default: return QStringLiteral("elle est endommagée ou incomplète.");
    }
}

// Why a restore of the work archive would fail; empty when it would succeed.
QString problemOf(const RunState& state, int& files)
{
    const QString archive = state.files().workArchive();
    const ZipCountResult whole =
        ZipVerifyWhole(archive, state.zipPassword(), [&state] { return state.Cancel.raised(); });
    // files is set even when the check fails, so the caller always gets the count the
    // whole-archive pass reported.
    files = whole.count;
    if (whole.status != ZipStatus::Ok)
        return zipProblem(whole.status);
    // The title member is read only once the whole archive passed, and at most kMaxTitleBytes of
    // it.
    const ZipMemberBytes title = ZipReadMember(archive, state.zipPassword(), kTitleFile, kMaxTitleBytes);
    if (title.status != ZipStatus::Ok)
        return QStringLiteral("l'intitulé du dossier (Intitule.dat) y manque.");
    // Only the first line of the title member is compared, exactly, with the dossier's title.
    const QString saved = AnsiLines(title.bytes).value(0);
    if (saved != state.DossierTitle)
        return QStringLiteral("elle est celle du dossier '%1', non de '%2'.").arg(saved, state.DossierTitle);
    return {};
}

// What a backup under a weak cipher exposes, and when it will be replaced by a strong one.
QString weakCipherAdvice(const RunState& state, ZipCipher cipher)
{
    // Any other cipher gets no advice, so the message ends with the check's summary.
    if (cipher != ZipCipher::Traditional && cipher != ZipCipher::Mixed)
        return {};
    const QString exposed = QStringLiteral("\r\n\r\nLe chiffrement traditionnel se lit sans le mot de passe par une "
                                           "attaque publique. ");
    // The second sentence depends on whether this station's settings choose AES-256 for its next
    // backup.
    return exposed
           + (ZipEncryptionSetting(state.files().settings()) == ZipEncryption::Aes256
                  ? QStringLiteral("La prochaine sauvegarde de ce poste sera chiffrée en AES-256.")
                  : QStringLiteral("Ce poste l'utilise encore (CryptageZip=Traditionnel dans Sauvnet.ini)."));
}

bool verifyOver(FtpSession& session, const WorkflowPorts& ports)
{
    const RunState& state = ports.state;
    // The two texts are for when no backup is present; an empty result ends the check with false.
    const auto found =
        ArchiveToReceive(session, ports, BackupArchivePath, QStringLiteral("Aucune sauvegarde présente sur Internet !"),
                         QStringLiteral("Aucune sauvegarde sur Internet."));
    if (!found)
        return false;
    ports.view.setStatus(QStringLiteral("Réception de la sauvegarde pour vérification ..."));
    const DownloadResult fetched =
        DownloadArchive(session, ports, found->path, found->size, state.files().workArchive());
    // The refusal text from DownloadRefusalText is shown when it has one; otherwise the session's
    // own failure cause.
    if (fetched != DownloadResult::Ok) {
        const QString refusal = DownloadRefusalText(fetched);
        TellFailure(state, ports.view, ports.prompter, QStringLiteral("Erreur pendant la réception du fichier."),
                    kNothingChangedText, refusal.isEmpty() ? session.failureCause() : refusal);
        return false;
    }
    ports.view.setStatus(QStringLiteral("Vérification de la sauvegarde en cours ..."));
    int files = 0;
    const QString problem = problemOf(state, files);
    // The cipher is read before the next line deletes the file; both this and problemOf need the
    // downloaded archive.
    const ZipCipher cipher = ZipArchiveCipher(state.files().workArchive());
    DeleteIfExists(state.files().workArchive());
    const QString what = QStringLiteral("La sauvegarde Internet du dossier Bilvaron '%1' du %2")
                             .arg(DossierLabel(state), found->dateText);
    if (!problem.isEmpty()) {
        TellFailure(state, ports.view, ports.prompter, kUnreadable, kNothingChangedText,
                    what + QStringLiteral(" ne pourrait pas être restaurée : ") + problem);
        return false;
    }
    ports.view.setStatus(QStringLiteral("Vérification terminée."));
    ports.prompter.inform(what
                              + QStringLiteral(" peut être restaurée : %1 fichiers, chiffrement %2, mot de passe et "
                                               "contrôles des données corrects.")
                                    .arg(files)
                                    .arg(ZipCipherText(cipher))
                              + weakCipherAdvice(state, cipher),
                          state.AppTitle, Prompter::Icon::Information);
    return true;
}

} // namespace

bool VerifyBackup(const WorkflowPorts& ports)
{
    // Names that fail the check end the verification before the view is marked busy or any
    // connection is tried.
    if (!CheckRemoteNames(ports.state, ports.prompter))
        return false;
    ports.view.setBusy(true);
    bool verified = false;
    // verified stays false unless the callback runs and verifyOver returns true, so a failed
    // connection yields false.
    WithFtpConnection(
        ports.state, ports.view, ports.prompter, ports.net,
        [&](FtpSession& session) { verified = verifyOver(session, ports); }, ports.timeouts);
    ports.view.setBusy(false);
    return verified;
}

} // namespace sauvnet
