#pragma once

#include <QString>

class FtpSession;
struct BackupPorts;

// The two transfers of a work archive, with the progress display; both give the caption
// back on every path.

// Sends localPath under a hidden name beside remotePath, checks the size the server
// stored, then gives it the final name (RemoteReplace.h). Whatever fails, remotePath keeps
// the previous archive, complete.
bool UploadArchive(FtpSession& session, const BackupPorts& ports, const QString& localPath,
                   const QString& remotePath);

// Fetches remotePath, whose listed size is total, into localPath (replaced). Fewer bytes
// than listed is a failure; on failure localPath is removed.
bool DownloadArchive(FtpSession& session, const BackupPorts& ports, const QString& remotePath, qint64 total,
                     const QString& localPath);
