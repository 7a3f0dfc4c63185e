/*
 * Records a file's size, times, inode and device when its folder is listed, and checks them again
 * once the file has been read. ReadListed reads exact ranges by position and reports a short read
 * as kFileChanged. ListedCrc builds on it, and NoteReadFault keeps the first such failure as the
 * add's fault.
 */
#include "store/zip/ListedFile.h"

#include "core/ReadFully.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <libdeflate.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sauvnet {

namespace {

bool statPath(const QString& path, struct stat& sb)
{
    // The path is encoded the same way as in OpenListed, so the stat and the open reach the same
    // file.
    return ::stat(QFile::encodeName(path).constData(), &sb) == 0;
}

} // namespace

bool ListedFile::take(const QString& filePath)
{
    path = filePath;
    struct stat sb {};
    if (!statPath(path, sb))
        return false;
    size = sb.st_size;
    mtime = sb.st_mtim.tv_sec;
    mtimeNs = sb.st_mtim.tv_nsec;
    ctime = sb.st_ctim.tv_sec;
    ctimeNs = sb.st_ctim.tv_nsec;
    inode = sb.st_ino;
    device = sb.st_dev;
    mode = sb.st_mode;
    return true;
}

bool ListedFile::unchanged() const
{
    ListedFile now;
    // Mode is not compared; every other recorded field must match.
    return now.take(path) && now.size == size && now.mtime == mtime && now.mtimeNs == mtimeNs && now.ctime == ctime
           && now.ctimeNs == ctimeNs && now.inode == inode && now.device == device;
}

int OpenListed(const ListedFile& file)
{
    return ::open(QFile::encodeName(file.path).constData(), O_RDONLY | O_CLOEXEC);
}

bool ReadListed(int fd, const ListedFile& file, qint64 from, char* data, qint64 length, int& error)
{
    const qint64 got = ReadFullyAt(fd, data, length, from);
    if (got != length) {
        // errno is never 0 after a failing read, so kFileChanged (0) cannot be mistaken for a
        // system error.
        error = got < 0 ? errno : kFileChanged; // ended early: the file shrank since it was listed
        return false;
    }
    if (ListedFile::afterRead)
        ListedFile::afterRead(file.path, from + length);
    return true;
}

bool ListedCrc(const ListedFile& file, quint32& crc, int& error)
{
    const int fd = OpenListed(file);
    if (fd < 0) {
        error = errno;
        return false;
    }
    // The buffer is at most 1 MiB. Example: a 2.5 MiB file is read as 1, 1 and 0.5 MiB. An empty
    // file reads nothing and gets CRC 0.
    QByteArray buffer(qsizetype(std::min<qint64>(file.size, 1024 * 1024)), Qt::Uninitialized);
    std::uint32_t value = 0;
    bool read = true;
    for (qint64 done = 0; read && done < file.size;) {
        const qint64 n = std::min<qint64>(buffer.size(), file.size - done);
        // A failed read stops the loop. The CRC built so far is still stored, but the false result
        // tells the caller not to use it.
        read = ReadListed(fd, file, done, buffer.data(), n, error);
        if (read)
            value = libdeflate_crc32(value, buffer.constData(), std::size_t(n));
        done += n;
    }
    ::close(fd);
    crc = value;
    return read;
}

void NoteReadFault(ZipFault& fault, const ListedFile& file, int error)
{
    if (fault.kind != ZipFault::Kind::None)
        return;
    // Only the first fault of an add is kept; later faults do not replace it.
    fault = {error == kFileChanged ? ZipFault::Kind::FileChanged : ZipFault::Kind::FileUnreadable, file.path, error};
}

} // namespace sauvnet
