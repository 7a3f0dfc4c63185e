#include "transfer/SendDossier.h"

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
#include "transfer/ArchiveTransfer.h"
#include "transfer/DossierNames.h"
#include "transfer/WorkflowPorts.h"
#include "transfer/ZipProgressDisplay.h"

#include <QFile>

namespace sauvnet {

namespace {

const QString kSendFailed = QStringLiteral("Erreur pendant l'envoi du fichier.");

void tell(const WorkflowPorts& ports, const QString& text, Prompter::Icon icon)
{
    ports.prompter.inform(text, ports.state.AppTitle, icon);
}

constexpr int kNamesShown = 10;

// An empty, unreadable or oversized archive must never replace a backup.
bool archiveReady(const QString& path)
{
    QFile file(path);
    return file.size() > 0 && file.size() <= kMaxArchiveBytes && file.open(QIODevice::ReadOnly);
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
    tell(ports,
         QStringLiteral("L'archive du dossier Bilvaron '") + label
             + QStringLiteral("' n'a pas pu être créée : la sauvegarde sur Internet n'a pas été modifiée."),
         Prompter::Icon::Exclamation);
}

void sendOver(FtpSession& session, const WorkflowPorts& ports, ArchiveCheck& check, bool& sent)
{
    ports.view.setStatus(QStringLiteral("Envoi du fichier en cours ..."));
    const ArchiveUpload upload = UploadDossier(session, ports, [&check] { return check.passed(); });
    sent = upload.sent;
    if (check.refused()) {
        TellArchiveRefused(ports,
                           QStringLiteral("L'archive du dossier Bilvaron '") + DossierLabel(ports.state) + u'\'');
        return;
    }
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

} // namespace

bool SendDossier(const WorkflowPorts& ports)
{
    RunState& state = ports.state;
    if (!FileExists(JoinPath(state.DossierPath, QStringLiteral("Dossier.dat")))) {
        tell(ports,
             QStringLiteral("Le Dossier Bilvaron '") + DossierLabel(state) + QStringLiteral("' est introuvable !"),
             Prompter::Icon::Information);
        return false;
    }
    if (!CheckRemoteNames(state, ports.prompter))
        return false;
    // The archive must carry the title that a restore will check.
    if (!WriteTitleFile(state.DossierPath, state.DossierTitle)) {
        tell(ports,
             QStringLiteral("Impossible d'écrire Intitule.dat dans le dossier ") + state.DossierPath
                 + QStringLiteral(" : la sauvegarde sur Internet n'a pas été modifiée."),
             Prompter::Icon::Exclamation);
        return false;
    }
    ports.view.setBusy(true);
    bool sent = false;
    if (const ZipAddResult packed = CompressDossier(ports); packed.status == ZipStatus::Ok) {
        ArchiveCheck check(state.files().workArchive(), state.zipPassword(), packed.members, CancelRequested(state));
        WithFtpConnection(
            state, ports.view, ports.prompter, ports.net,
            [&](FtpSession& session) { sendOver(session, ports, check, sent); }, ports.timeouts);
    } else {
        tellNotPacked(ports, packed);
    }
    DeleteIfExists(state.files().workArchive());
    ports.view.setBusy(false);
    return sent;
}

ZipAddResult CompressDossier(const WorkflowPorts& ports)
{
    RunState& state = ports.state;
    StartZipStep(ports.view,
                 QStringLiteral("Compression du dossier ") + state.DossierNum + QStringLiteral(" en cours ..."));
    DeleteIfExists(state.files().workArchive());
    ZipAddResult packed =
        ZipAdd(state.files().workArchive(), state.DossierPath + QStringLiteral("*.*"), state.zipPassword(),
               ZipEncryptionSetting(state.files().settings()), CompressionProgress(ports.view), CancelRequested(state));
    if (packed.status == ZipStatus::Ok && !archiveReady(state.files().workArchive()))
        packed.status = ZipStatus::WriteFailed;
    return packed;
}

ArchiveUpload UploadDossier(FtpSession& session, const WorkflowPorts& ports,
                            const std::function<bool()>& replaceAllowed)
{
    return UploadArchive(session, ports, ports.state.files().workArchive(),
                         BackupArchivePath(GetFtpCurrentDir(session), ports.state), replaceAllowed);
}

} // namespace sauvnet
