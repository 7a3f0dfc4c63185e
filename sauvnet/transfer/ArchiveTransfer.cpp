#include "transfer/ArchiveTransfer.h"

#include "core/Paths.h"
#include "core/RunState.h"
#include "store/RemoteLookup.h"
#include "store/zip/GrowingArchive.h"
#include "transfer/RemoteReplace.h"
#include "transfer/SetAsideRecovery.h"
#include "transfer/WorkflowPorts.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStorageInfo>
#include <optional>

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

// The transfer's size; -1 while an archive sent as it is written is not complete.
using TotalSize = std::function<qint64()>;

bool transfer(FtpSession& session, const WorkflowPorts& ports, TransferProgress::Direction direction,
              const TotalSize& total, const Attempt& attempt, const ResumePoint& resumePoint)
{
    TransferProgress progress(ports.view, ports.clock, direction, total(), ports.progress);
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
            if (progress.total() < 0)
                progress.setTotal(total());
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
    progress.setTotal(total());
    progress.finish();
    return ok;
}

// Sends the rest of the source to remotePath; true once the server holds all of it.
bool sendChecked(FtpSession& session, const WorkflowPorts& ports, QIODevice& source, const TotalSize& total,
                 const QString& remotePath)
{
    const bool sent = transfer(
        session, ports, TransferProgress::Direction::Upload, total,
        [&](const ChunkFn& onChunk, qint64 from) {
            return source.seek(from) && session.upload(remotePath, source, onChunk, from > 0);
        },
        [&] { // what the server kept; all over again when it kept nothing
            const qint64 stored = GetRemoteFileSize(session, remotePath);
            return total() >= 0 && stored > total() ? -1 : qMax<qint64>(stored, 0);
        });
    return sent && total() >= 0 && GetRemoteFileSize(session, remotePath) == total();
}

} // namespace

ArchiveUpload UploadArchive(FtpSession& session, const WorkflowPorts& ports, const QString& localPath,
                            const QString& remotePath, const std::function<bool()>& replaceAllowed,
                            GrowingArchive* growing)
{
    const CaptionGuard caption(ports);
    QFile file(localPath);
    if (!growing && !file.open(QIODevice::ReadOnly))
        return {};
    std::optional<GrowingArchiveDevice> streamed;
    if (growing)
        streamed.emplace(*growing, [&ports] { ports.view.yield(); });
    QIODevice& first = streamed ? static_cast<QIODevice&>(*streamed) : file;
    const TotalSize firstTotal = [&] { return growing ? growing->completeSize() : file.size(); };
    // What an interrupted earlier run left: its previous archive back in place first, so
    // that a failure now keeps it; uploads of dead runs gone.
    LookUpArchive(session, ports.prompter, ports.state.AppTitle, remotePath);
    FtpRemoteFiles remote(session);
    RemoveStaleUploads(remote, remotePath, ports.clock.now());
    const QString tag = NewRunTag();
    const QString uploading = UploadingName(remotePath, tag);
    if (!sendChecked(session, ports, first, firstTotal, uploading) || (replaceAllowed && !replaceAllowed())) {
        remote.remove(uploading);
        return {};
    }
    switch (ReplaceKeepingPrevious(remote, uploading, remotePath, tag)) {
    case Replacement::Done: return {true, {}};
    case Replacement::Failed: return {};
    case Replacement::RenamingRefused: break;
    }
    // The checked copy stays until the final name holds the same, checked again; the
    // archive is complete by now.
    if ((!file.isOpen() && !file.open(QIODevice::ReadOnly)) || !file.seek(0)
        || !sendChecked(
            session, ports, file, [&file] { return file.size(); }, remotePath))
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
    // Unbuffered: a write the disk takes only in part is seen at once. New only: a link
    // planted at that name since it was removed is refused, never written through.
    if (total < 0
        || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered,
                      QFile::ReadOwner | QFile::WriteOwner))
        return DownloadResult::Interrupted;
    const bool received = transfer(
        session, ports, TransferProgress::Direction::Download, [total] { return total; },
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
