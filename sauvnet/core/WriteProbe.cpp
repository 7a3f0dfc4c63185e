/*
 * Probes a folder by creating a hidden temporary file in the nearest existing folder and writing
 * 64 KiB of zeros to it, then syncing. The file is closed and unlinked whatever happened. The
 * first errno met is returned.
 */
#include "core/WriteProbe.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace sauvnet {

namespace {

// Enough to meet a full disk or a file size limit, small enough to cost nothing.
constexpr qsizetype kProbeBytes = 64 * 1024;

QString existingFolder(const QString& folder)
{
    QDir dir(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    // Climbs up until a folder exists or cdUp fails at the root.
    while (!dir.exists() && dir.cdUp()) {
    }
    return dir.path();
}

int writeAll(int fd, const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes no bytes is reported as ENOSPC, so the loop cannot spin forever.
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        done += n;
    }
    // fsync makes space that is only claimed at flush time fail now rather than later.
    return ::fsync(fd) == 0 ? 0 : errno;
}

} // namespace

int FolderWriteError(const QString& folder)
{
    QByteArray name = QFile::encodeName(existingFolder(folder)) + "/.sauvnet-essai.XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = writeAll(fd, QByteArray(kProbeBytes, '\0'));
    ::close(fd);
    ::unlink(name.constData());
    return error;
}

} // namespace sauvnet
