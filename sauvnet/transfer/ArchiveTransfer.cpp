#include "transfer/ArchiveTransfer.h"

#include "core/Paths.h"
#include "core/RunState.h"
#include "store/RemoteLookup.h"
#include "transfer/RemoteReplace.h"
#include "transfer/SetAsideRecovery.h"
#include "transfer/WorkflowPorts.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStorageInfo>

namespace sauvnet {

namespace {

constexpr int kRefreshMs = 250;

// The caption shows the transfer's percentage until the transfer ends, however it ends.
class CaptionGuard {
public:
    explicit CaptionGuard(const WorkflowPorts& ports) : m_ports(ports) {}
    ~CaptionGuard() { m_ports.view.setCaption(m_ports.state.AppTitle); }
    CaptionGuard(const CaptionGuard&) = delete;
    CaptionGuard& operator=(const CaptionGuard&) = delete;

private:
    const WorkflowPorts& m_ports;
};

constexpr int kResumes = 3;

// One attempt of a transfer, from byte `from` on; true once it went through.
using Attempt = std::function<bool(const ChunkFn& onChunk, qint64 from)>;
// Where a cut transfer can go on from; -1 when it cannot.
using ResumePoint = std::function<qint64()>;

// Cut by the line, neither stopped by the user nor refused by either side.
bool worthResuming(const FtpSession& session, const CancelFlag& cancel)
{
    const FtpFailure failure = session.lastFailure();
    return !cancel.raised() && (failure == FtpFailure::ConnectionCut || failure == FtpFailure::TimedOut);
}

bool transfer(FtpSession& session, const WorkflowPorts& ports, TransferProgress::Direction direction, qint64 total,
              const Attempt& attempt, const ResumePoint& resumePoint)
{
    TransferProgress progress(ports.view, ports.clock, direction, total, ports.progress);
    progress.start();
    // libcurl takes the data in large buffers: between two of them no chunk arrives, so
    // the latest values and the rate are also painted while libcurl waits on the line.
    qint64 lastRefreshMs = ports.clock.monotonicMs();
    std::function<void()> idle; // the session's own, run first
    idle = session.exchangeIdle([&] {
        if (idle)
            idle();
        const qint64 nowMs = ports.clock.monotonicMs();
        if (nowMs - lastRefreshMs >= kRefreshMs) {
            lastRefreshMs = nowMs;
            progress.finish();
        }
    });
    const auto restoreIdle = qScopeGuard([&] { session.exchangeIdle(idle); });
    const CancelFlag& cancel = ports.state.Cancel;
    const ChunkFn onChunk = [&progress, &cancel](qint64 n) {
        progress.chunk(n);
        return !cancel.raised(); // a cancel stops the transfer at its next chunk
    };
    bool ok = attempt(onChunk, 0);
    for (int resumes = 0; !ok && resumes < kResumes && worthResuming(session, cancel); ++resumes) {
        const qint64 from = resumePoint();
        if (from < 0)
            break;
        progress.resumeAt(from);
        ok = attempt(onChunk, from);
    }
    progress.finish();
    return ok;
}

// Sends the rest of the file to remotePath; true once the server holds all of it.
bool sendChecked(FtpSession& session, const WorkflowPorts& ports, QFile& file, const QString& remotePath)
{
    const qint64 total = file.size();
    const bool sent = transfer(
        session, ports, TransferProgress::Direction::Upload, total,
        [&](const ChunkFn& onChunk, qint64 from) {
            return file.seek(from) && session.upload(remotePath, file, onChunk, from > 0);
        },
        [&] { // what the server kept; all over again when it kept nothing
            const qint64 stored = GetRemoteFileSize(session, remotePath);
            return stored > total ? -1 : qMax<qint64>(stored, 0);
        });
    return sent && GetRemoteFileSize(session, remotePath) == total;
}

} // namespace

ArchiveUpload UploadArchive(FtpSession& session, const WorkflowPorts& ports, const QString& localPath,
                            const QString& remotePath, const std::function<bool()>& replaceAllowed)
{
    const CaptionGuard caption(ports);
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // What an interrupted earlier run left: its previous archive back in place first, so
    // that a failure now keeps it; uploads of dead runs gone.
    LookUpArchive(session, ports.prompter, ports.state.AppTitle, remotePath);
    FtpRemoteFiles remote(session);
    RemoveStaleUploads(remote, remotePath, ports.clock.now());
    const QString tag = NewRunTag();
    const QString uploading = UploadingName(remotePath, tag);
    if (!sendChecked(session, ports, file, uploading) || (replaceAllowed && !replaceAllowed())) {
        remote.remove(uploading);
        return {};
    }
    switch (ReplaceKeepingPrevious(remote, uploading, remotePath, tag)) {
    case Replacement::Done: return {true, {}};
    case Replacement::Failed: return {};
    case Replacement::RenamingRefused: break;
    }
    // The checked copy stays until the final name holds the same, checked again.
    if (!file.seek(0) || !sendChecked(session, ports, file, remotePath))
        return {false, uploading};
    remote.remove(uploading);
    return {true, {}};
}

QString UploadSafeText(const ArchiveUpload& upload, const QString& previousKept)
{
    if (upload.safetyCopy.isEmpty())
        return previousKept;
    return QStringLiteral("Le fichier sur Internet est peut-être incomplet : une copie complète et vérifiée reste sur "
                          "le serveur sous le nom %1. Recommencez l'envoi.")
        .arg(upload.safetyCopy.mid(upload.safetyCopy.lastIndexOf(u'/') + 1));
}

DownloadResult DownloadArchive(FtpSession& session, const WorkflowPorts& ports, const QString& remotePath, qint64 total,
                               const QString& localPath)
{
    DeleteIfExists(localPath);
    if (total > kMaxArchiveBytes)
        return DownloadResult::TooLarge;
    const qint64 room = QStorageInfo(QFileInfo(localPath).absolutePath()).bytesAvailable(); // -1: unknown
    if (room >= 0 && total > room)
        return DownloadResult::NoRoom;
    const CaptionGuard caption(ports);
    QFile file(localPath);
    // Unbuffered: a write the disk takes only in part is seen at once.
    if (total < 0 || !file.open(QIODevice::WriteOnly | QIODevice::Unbuffered, QFile::ReadOwner | QFile::WriteOwner))
        return DownloadResult::Interrupted;
    const bool received = transfer(
        session, ports, TransferProgress::Direction::Download, total,
        [&](const ChunkFn& onChunk, qint64 from) { return session.download(remotePath, file, total, onChunk, from); },
        [&] { return file.size() <= total ? file.size() : -1; });
    file.close();
    if (received && file.error() == QFileDevice::NoError)
        return DownloadResult::Ok;
    file.remove();
    return DownloadResult::Interrupted;
}

QString DownloadRefusalText(DownloadResult result)
{
    switch (result) {
    case DownloadResult::TooLarge:
        return QStringLiteral(
            "Le fichier présent sur Internet annonce une taille de 4 Go ou plus, qu'aucune archive ne "
            "peut avoir : il n'a pas été reçu.");
    case DownloadResult::NoRoom:
        return QStringLiteral("Espace disque insuffisant dans le dossier du programme pour recevoir le fichier.");
    case DownloadResult::Ok:
    case DownloadResult::Interrupted: break;
    }
    return QString();
}

} // namespace sauvnet
