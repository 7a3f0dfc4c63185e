#include "transfer/SendDossier.h"

#include "transfer/LocalCause.h"

#include "core/FailureBox.h"
#include "core/Paths.h"
#include "core/RunState.h"
#include "core/TextRules.h"
#include "core/TitleFile.h"
#include "store/FtpConnection.h"
#include "store/RemoteLayout.h"
#include "store/RemoteLookup.h"
#include "store/zip/ZipArchive.h"
#include "transfer/ArchiveCheck.h"
#include "transfer/ArchivePacking.h"
#include "transfer/ArchiveTransfer.h"
#include "transfer/DossierNames.h"
#include "transfer/LocalCause.h"
#include "transfer/PackingView.h"
#include "transfer/WorkflowPorts.h"
#include "transfer/ZipProgressDisplay.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <algorithm>

namespace sauvnet {

namespace {

const QString kSendFailed = QStringLiteral("Erreur pendant l'envoi du fichier.");

void tell(const WorkflowPorts& ports, const QString& text, Prompter::Icon icon)
{
    ports.prompter.inform(text, ports.state.AppTitle, icon);
}

constexpr int kNamesShown = 10;
// The upload waits for each member to be written whole, while servers give up on a data
// connection idle for half a minute or so: a dossier holding a file this large is packed
// before its upload starts.
constexpr qint64 kLargestFileSentWhilePacked = 256LL * 1024 * 1024;

// One file at a time: a list of the dossier's files would cost more than its archive's
// whole writing for a dossier of many small files.
bool sentWhilePacked(const QString& dossierPath)
{
    QDirIterator files(dossierPath, QDir::Files | QDir::Hidden);
    while (files.hasNext())
        if (files.nextFileInfo().size() > kLargestFileSentWhilePacked)
            return false;
    return true;
}

QString namesText(const QStringList& names)
{
    QStringList shown;
    for (const QString& name : names.mid(0, kNamesShown))
        shown << PrintableText(name); // a tab or a line break in a name would hide it
    QString text = shown.join(QStringLiteral("\r\n"));
    if (names.size() > kNamesShown)
        text +=
            QStringLiteral("\r\n... et ") + QString::number(names.size() - kNamesShown) + QStringLiteral(" autre(s)");
    return text;
}

void tellNotPacked(const WorkflowPorts& ports, const ZipAddResult& packed)
{
    const QString label = DossierLabel(ports.state);
    if (packed.status == ZipStatus::Cancelled) {
        ports.view.setStatus(kCancelledText);
        return;
    }
    ports.view.setStatus(kSendFailed);
    if (packed.status == ZipStatus::UnsafeNames) {
        tell(ports,
             QStringLiteral("La sauvegarde du dossier Bilvaron '") + label
                 + QStringLiteral(
                     "' est arrêtée : ces fichiers ne pourraient pas être restaurés sous leur nom :\r\n\r\n")
                 + namesText(packed.refused)
                 + QStringLiteral("\r\n\r\nRenommez-les ou retirez-les du dossier. La sauvegarde sur Internet n'a "
                                  "pas été modifiée."),
             Prompter::Icon::Exclamation);
        return;
    }
    const QString cause = ZipFaultText(packed.fault, ports.state.DossierPath);
    tell(ports,
         QStringLiteral("L'archive du dossier Bilvaron '") + label
             + QStringLiteral("' n'a pas pu être créée : la sauvegarde sur Internet n'a pas été modifiée.")
             + (cause.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + cause),
         Prompter::Icon::Exclamation);
}

void sendOver(FtpSession& session, const WorkflowPorts& ports, ArchivePacking& packing, bool& sent)
{
    ports.view.setStatus(QStringLiteral("Envoi du fichier en cours ..."));
    const ArchiveUpload upload = UploadDossier(session, ports, packing);
    sent = upload.sent;
    if (packing.refused()) {
        TellArchiveRefused(ports,
                           QStringLiteral("L'archive du dossier Bilvaron '") + DossierLabel(ports.state) + u'\'');
        return;
    }
    // An upload cut by the packing's failure: that failure is told instead.
    if (!sent && packing.archive().hasFailed()
        && packing.result([&ports] { ports.view.yield(); }).status != ZipStatus::Ok)
        return;
    if (!sent) {
        TellFailure(ports.state, ports.view, ports.prompter, kSendFailed,
                    UploadSafeText(upload, kPreviousBackupKeptText), session.failureCause());
        return;
    }
    ports.view.setStatus(QStringLiteral("Envoi terminé."));
    tell(ports,
         QStringLiteral("Envoi du dossier Bilvaron '") + DossierLabel(ports.state)
             + QStringLiteral("' terminé sans erreur."),
         Prompter::Icon::Information);
}

// The connection and the upload run while the dossier is packed: the window shows the
// steps in their order all the same (PackingView.h). True when the backup was replaced.
bool packAndSend(const WorkflowPorts& ports)
{
    RunState& state = ports.state;
    ArchivePacking packing(state);
    PackingView view(ports.view, packing);
    PackingPrompter prompter(ports.prompter, view, packing);
    const WorkflowPorts overlapped{state, view, prompter, ports.net, ports.clock, ports.timeouts, ports.progress};
    const auto whileWaiting = [&view] { view.yield(); };
    // An add that stops at once (names that no restore could bring back) connects nowhere.
    if (sentWhilePacked(state.DossierPath))
        packing.waitForBytes(whileWaiting);
    else
        packing.result(whileWaiting);
    bool sent = false;
    if (!packing.packed() || packing.result(whileWaiting).status == ZipStatus::Ok)
        WithFtpConnection(
            state, view, prompter, ports.net,
            [&](FtpSession& session) { sendOver(session, overlapped, packing, sent); }, ports.timeouts);
    if (!state.Cancel.raised())
        packing.abort(); // the connection ended first: nothing is left to send the archive to
    if (const ZipAddResult& packed = packing.result(whileWaiting);
        packed.status != ZipStatus::Ok && !packing.abortedByCaller()) {
        view.drop();
        tellNotPacked(ports, packed);
        return false;
    }
    view.release();
    return sent;
}

} // namespace

bool SendDossier(const WorkflowPorts& ports)
{
    RunState& state = ports.state;
    if (!FileExists(JoinPath(state.DossierPath, QStringLiteral("Dossier.dat")))) {
        const QString cause = FolderReadCause(state.DossierPath, QStringLiteral("Dossier.dat"));
        tell(ports,
             QStringLiteral("Le Dossier Bilvaron '") + DossierLabel(state) + QStringLiteral("' est introuvable !")
                 + (cause.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + cause),
             Prompter::Icon::Information);
        return false;
    }
    if (!CheckRemoteNames(state, ports.prompter))
        return false;
    // The archive must carry the title that a restore will check.
    if (!WriteTitleFile(state.DossierPath, state.DossierTitle)) {
        tell(ports,
             QStringLiteral("Impossible d'écrire Intitule.dat dans le dossier ") + state.DossierPath
                 + QStringLiteral(" : la sauvegarde sur Internet n'a pas été modifiée.\r\n\r\n")
                 + FolderWriteCause(state.DossierPath),
             Prompter::Icon::Exclamation);
        return false;
    }
    ports.view.setBusy(true);
    StartZipStep(ports.view,
                 QStringLiteral("Compression du dossier ") + state.DossierNum + QStringLiteral(" en cours ..."));
    DeleteIfExists(state.files().workArchive());
    const bool sent = packAndSend(ports);
    DeleteIfExists(state.files().workArchive());
    ports.view.setBusy(false);
    return sent;
}

ArchiveUpload UploadDossier(FtpSession& session, const WorkflowPorts& ports, ArchivePacking& packing)
{
    const auto whileWaiting = [&ports] { ports.view.yield(); };
    return UploadArchive(
        session, ports, ports.state.files().workArchive(), BackupArchivePath(GetFtpCurrentDir(session), ports.state),
        [&] { return packing.passed(whileWaiting); }, &packing.archive());
}

} // namespace sauvnet
