#pragma once

#include <QString>
#include <functional>

namespace sauvnet {

class FtpSession;
class GrowingArchive;
struct WorkflowPorts;

// The two transfers of a work archive, with the progress display; both give the caption
// back on every path.

struct ArchiveUpload {
    bool sent = false;
    // Set on a failure after which remotePath may hold an incomplete archive: the checked
    // upload is kept on the server under this name.
    QString safetyCopy;
    explicit operator bool() const { return sent; }
};

// Sends localPath under a hidden name beside remotePath, checks the size the server
// stored, then gives it the final name (RemoteReplace.h) once replaceAllowed, when given,
// agrees (the archive's read-back test, which may run during the upload). Whatever fails,
// remotePath keeps the previous archive, complete, and the hidden upload is removed.
// An account that may not rename gets the archive sent a second time, under its final
// name, and checked; the hidden upload stays until then, and after a failure.
// With growing, the archive is sent while it is being written at localPath: the upload
// follows the bytes as they become final, and fails if the writing fails.
ArchiveUpload UploadArchive(FtpSession& session, const WorkflowPorts& ports, const QString& localPath,
                            const QString& remotePath, const std::function<bool()>& replaceAllowed = {},
                            GrowingArchive* growing = nullptr);
// What is safe after an upload that failed: the previous archive, or the safety copy.
QString UploadSafeText(const ArchiveUpload& upload, const QString& previousKept);

// The largest archive the zip format of the installations in service can hold.
constexpr qint64 kMaxArchiveBytes = 0xFFFFFFFFLL;

enum class DownloadResult {
    Ok,
    Interrupted, // cut, shorter or longer than listed, or the file refused a write
    TooLarge,    // the listed size is more than an archive can hold: not fetched
    NoRoom,      // the program folder's disk has less room than the listed size
};

// Fetches remotePath, whose listed size is total, into localPath (replaced). Fewer or
// more bytes than listed is a failure; on failure localPath is removed.
// Both transfers go on from where they were cut, up to three times, when the line drops.
DownloadResult DownloadArchive(FtpSession& session, const WorkflowPorts& ports, const QString& remotePath, qint64 total,
                               const QString& localPath);
// What to tell the user about a download that was not even started; empty otherwise.
QString DownloadRefusalText(DownloadResult result);

} // namespace sauvnet
