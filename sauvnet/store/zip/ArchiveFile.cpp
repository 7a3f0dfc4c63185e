#include "store/zip/ArchiveFile.h"

#include "store/zip/GrowingArchive.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace sauvnet {

namespace {

// Members of a few kilobytes are gathered before they reach the disk.
constexpr qsizetype kBufferBytes = 1024 * 1024;
// Settled bytes wait in the buffer until there are this many, or the archive ends: an
// upload following the archive gets them soon enough, without a write per small member.
// The first member goes out at once, so that the upload starts.
constexpr qsizetype kSettleBytes = 256 * 1024;

} // namespace

ArchiveFile::ArchiveFile(const QString& path, GrowingArchive* growing)
    : m_path(QFile::encodeName(path)), m_growing(growing)
{
}

ArchiveFile::~ArchiveFile()
{
    discard();
}

bool ArchiveFile::fail()
{
    if (m_error == 0)
        m_error = errno != 0 ? errno : EIO;
    return false;
}

bool ArchiveFile::begin()
{
    m_temporary = m_path + ".XXXXXX";
    m_fd = ::mkostemp(m_temporary.data(), O_CLOEXEC); // owner-only, as mkstemp makes it
    if (m_fd < 0) {
        m_temporary.clear();
        return fail();
    }
    m_buffer.reserve(kBufferBytes);
    if (m_growing)
        m_growing->opened(m_fd);
    return true;
}

bool ArchiveFile::writeAt(const char* data, qint64 size, qint64 at)
{
    for (qint64 done = 0; done < size;) {
        const ssize_t n = ::pwrite(m_fd, data + done, std::size_t(size - done), at + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail();
        done += n;
    }
    return true;
}

bool ArchiveFile::flush()
{
    const bool written = writeAt(m_buffer.constData(), m_buffer.size(), m_end - m_buffer.size());
    m_buffer.resize(0); // keeps its room
    if (written)
        tellFinal();
    return written;
}

// Only bytes on disk can be read by an upload.
void ArchiveFile::tellFinal()
{
    const qint64 onDisk = m_end - m_buffer.size();
    const qint64 final = std::min(m_settled, onDisk);
    if (m_growing && final > m_told)
        m_growing->finalUpTo(final);
    m_told = std::max(m_told, final);
}

bool ArchiveFile::append(const char* data, qint64 size)
{
    if (m_buffer.size() + size > kBufferBytes && !flush())
        return false;
    if (size > kBufferBytes) {
        if (!writeAt(data, size, m_end))
            return false;
        m_end += size;
        return true;
    }
    m_buffer.append(data, size);
    m_end += size;
    return true;
}

bool ArchiveFile::rewrite(qint64 at, const QByteArray& bytes)
{
    const qint64 buffered = m_end - m_buffer.size();
    if (at < m_settled || at + bytes.size() > m_end) {
        errno = EINVAL;
        return fail();
    }
    if (at < buffered)
        return writeAt(bytes.constData(), bytes.size(), at);
    std::memcpy(m_buffer.data() + (at - buffered), bytes.constData(), std::size_t(bytes.size()));
    return true;
}

bool ArchiveFile::settle()
{
    m_settled = m_end;
    if (m_buffer.size() >= kSettleBytes || m_told == 0)
        return flush();
    tellFinal();
    return true;
}

bool ArchiveFile::commit()
{
    m_settled = m_end;
    if (!flush())
        return false;
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0)
        return fail();
    if (::rename(m_temporary.constData(), m_path.constData()) != 0)
        return fail();
    m_temporary.clear();
    if (m_growing)
        m_growing->committed(m_end);
    return true;
}

// Whatever was begun and not committed goes, and a reader hears of it.
void ArchiveFile::discard()
{
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
    m_temporary.clear();
    m_buffer.clear();
    if (m_growing && m_growing->completeSize() < 0)
        m_growing->failed();
}

} // namespace sauvnet
