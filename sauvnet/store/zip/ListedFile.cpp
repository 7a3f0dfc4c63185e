#include "store/zip/ListedFile.h"

#include "core/ReadFully.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sauvnet {

namespace {

bool statPath(const QString& path, struct stat& sb)
{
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
        error = got < 0 ? errno : kFileChanged; // ended early: the file shrank since it was listed
        return false;
    }
    if (ListedFile::afterRead)
        ListedFile::afterRead(file.path, from + length);
    return true;
}

void NoteReadFault(ZipFault& fault, const ListedFile& file, int error)
{
    if (fault.kind != ZipFault::Kind::None)
        return;
    fault = {error == kFileChanged ? ZipFault::Kind::FileChanged : ZipFault::Kind::FileUnreadable, file.path, error};
}

} // namespace sauvnet
