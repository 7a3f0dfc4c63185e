/*
 * Moves an archive between the local disk and the FTP server while the view shows progress. Both
 * directions run through transfer, which passes each chunk to a TransferProgress and also repaints
 * on a timer; CaptionGuard puts the window title back on every exit path. An upload goes to a
 * temporary remote name, is checked by its size on the server, and then replaces the target. A
 * download first deletes any old local file and removes the new one if it is incomplete.
 */
#include "ArchiveTransfer.h"

#include "BackupPorts.h"
#include "Paths.h"
#include "RemoteLookup.h"
#include "RemoteReplace.h"
#include "RunState.h"

#include <QFile>
#include <QTimer>

namespace {

// The repaint period: 250 ms gives four repaints a second.
constexpr int kRefreshMs = 250;

// The caption shows the transfer's percentage until the transfer ends, however it ends.
class CaptionGuard {
public:
    explicit CaptionGuard(const BackupPorts& ports) : m_ports(ports) {}
    ~CaptionGuard() { m_ports.view.setCaption(m_ports.state.AppTitle); }
    CaptionGuard(const CaptionGuard&) = delete;
    CaptionGuard& operator=(const CaptionGuard&) = delete;

private:
    const BackupPorts& m_ports;
};

bool transfer(const BackupPorts& ports, TransferProgress::Direction direction, qint64 total,
              const std::function<bool(const ChunkFn&)>& run)
{
    TransferProgress progress(ports.view, ports.clock, direction, total, ports.progress);
    progress.start();
    // libcurl takes the data in large buffers: between two of them no chunk arrives, so
    // the latest values and the rate are also painted while the window waits.
    QTimer refresh;
    refresh.setInterval(kRefreshMs);
    QObject::connect(&refresh, &QTimer::timeout, [&progress] { progress.finish(); });
    refresh.start();
    // The chunk callback always returns true, so progress reporting never stops a transfer.
    const bool ok = run([&progress](qint64 n) {
        progress.chunk(n);
        return true;
    });
    progress.finish();
    return ok;
}

} // namespace

bool UploadArchive(FtpSession& session, const BackupPorts& ports, const QString& localPath,
                   const QString& remotePath)
{
    const CaptionGuard caption(ports);
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 total = file.size();
    const QString uploading = UploadingName(remotePath);
    const bool sent = transfer(ports, TransferProgress::Direction::Upload, total,
                               [&](const ChunkFn& onChunk) { return session.upload(uploading, file, onChunk); });
    FtpRemoteFiles remote(session);
    // A failed upload, or one whose size on the server differs from the local file, counts as a
    // failure even if the upload call returned true; the temporary remote file is removed in
    // either case.
    if (!sent || GetRemoteFileSize(session, uploading) != total) {
        remote.remove(uploading);
        return false;
    }
    return ReplaceKeepingPrevious(remote, uploading, remotePath);
}

bool DownloadArchive(FtpSession& session, const BackupPorts& ports, const QString& remotePath, qint64 total,
                     const QString& localPath)
{
    const CaptionGuard caption(ports);
    DeleteIfExists(localPath);
    QFile file(localPath);
    // A negative total refuses the download, after the old local file has already been deleted.
    if (total < 0 || !file.open(QIODevice::WriteOnly))
        return false;
    const bool received = transfer(ports, TransferProgress::Direction::Download, total, [&](const ChunkFn& onChunk) {
        return session.download(remotePath, file, total, onChunk);
    });
    // Closing the file flushes its buffered data, so any write error shows in error() before the
    // check below.
    file.close();
    const bool ok = received && file.error() == QFileDevice::NoError;
    if (!ok)
        file.remove();
    return ok;
}
