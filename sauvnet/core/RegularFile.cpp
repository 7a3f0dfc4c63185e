/*
 * Reads a whole small file only when it is a regular file, and caps memory by reading at most one
 * byte past the limit. On Unix the file is opened non-blocking and its kind is checked with fstat
 * on that same descriptor. On Windows QFileInfo checks the name before opening. ReadRegularFile
 * answers Absent for an empty path and clamps a negative limit to 0 before calling the platform's
 * readFile.
 */
#include "core/RegularFile.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <QFileInfo>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace sauvnet {

namespace {

constexpr qint64 kChunk = 64 * 1024;

#ifdef Q_OS_WIN

// No FIFOs in Windows folders: the kind is checked on the name.
FileRead readFile(const QString& path, qint64 maxBytes)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {FileReadStatus::Absent, {}};
    if (!info.isFile())
        return {FileReadStatus::NotRegular, {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {FileReadStatus::Failed, {}};
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return {FileReadStatus::Failed, {}};
    if (bytes.size() > maxBytes)
        return {FileReadStatus::TooLarge, bytes.left(maxBytes)};
    return {FileReadStatus::Ok, bytes};
}

#else

// Closes the descriptor when it leaves scope, so every early return of readFile releases it; a
// failed open leaves -1, which is skipped.
struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Up to `limit` bytes; false on a read error.
bool readUpTo(int fd, qint64 limit, QByteArray& bytes)
{
    // Grows the buffer by at most 64 KiB per read. An interrupted read shrinks it back and
    // retries, a zero read (end of file) returns true, and a negative one returns false.
    while (bytes.size() < limit) {
        const qsizetype at = bytes.size();
        bytes.resize(at + qMin(kChunk, limit - at));
        const ssize_t got = ::read(fd, bytes.data() + at, size_t(bytes.size() - at));
        if (got < 0 && errno == EINTR) {
            bytes.resize(at);
            continue;
        }
        bytes.resize(at + qMax<qsizetype>(got, 0));
        if (got <= 0)
            return got == 0;
    }
    return true;
}

FileRead readFile(const QString& path, qint64 maxBytes)
{
    const Descriptor file{::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0)
        return {errno == ENOENT || errno == ENOTDIR ? FileReadStatus::Absent : FileReadStatus::Failed, {}};
    struct stat info {};
    if (::fstat(file.fd, &info) != 0)
        return {FileReadStatus::Failed, {}};
    if (!S_ISREG(info.st_mode))
        return {FileReadStatus::NotRegular, {}};
    // One byte more than allowed tells a file that grew after fstat.
    QByteArray bytes;
    // Example: with maxBytes 257, a 300-byte file reads 258 bytes, so the result is TooLarge
    // holding the first 257.
    bytes.reserve(qsizetype(qMin<qint64>(info.st_size, maxBytes) + 1));
    if (!readUpTo(file.fd, maxBytes + 1, bytes))
        return {FileReadStatus::Failed, {}};
    if (bytes.size() > maxBytes)
        return {FileReadStatus::TooLarge, bytes.left(maxBytes)};
    return {FileReadStatus::Ok, bytes};
}

#endif

} // namespace

FileRead ReadRegularFile(const QString& path, qint64 maxBytes)
{
    if (path.isEmpty())
        return {FileReadStatus::Absent, {}};
    return readFile(path, qMax<qint64>(maxBytes, 0));
}

} // namespace sauvnet
