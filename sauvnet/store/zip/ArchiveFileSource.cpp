/*
 * Gives libzip a write-only source that writes a new archive into a temporary file beside its path
 * and renames it over the path on commit. libzip drives everything through command. Sequential
 * writes gather in a buffer that always ends at m_end, while writes after a seek back go straight
 * to disk. A return to the end marks the bytes before it as final for the growing archive. The
 * growing archive also hears of rewrites of bytes it may have sent, of the commit and of a
 * discard.
 */
#include "store/zip/ArchiveFileSource.h"

#include "store/zip/GrowingArchive.h"

#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

namespace sauvnet {

namespace {

// libzip hands over 8 KB at a time: appends are gathered before they reach the disk.
constexpr qsizetype kBufferBytes = 1024 * 1024;

class ArchiveFile {
public:
    ArchiveFile(const QString& path, GrowingArchive* growing) : m_path(QFile::encodeName(path)), m_growing(growing)
    {
        zip_error_init(&m_error);
    }
    ~ArchiveFile()
    {
        discard();
        zip_error_fini(&m_error);
    }
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    zip_int64_t command(void* data, zip_uint64_t length, zip_source_cmd_t cmd);

private:
    QByteArray m_path;
    QByteArray m_temporary;
    GrowingArchive* m_growing;
    zip_error_t m_error;
    int m_fd = -1;
    qint64 m_position = 0;
    qint64 m_end = 0;    // bytes written so far, buffered ones included
    qint64 m_final = 0;  // bytes that libzip will not rewrite
    QByteArray m_buffer; // the last bytes appended, from m_end - m_buffer.size()

    zip_int64_t fail(int zipError, int systemError = 0)
    {
        zip_error_set(&m_error, zipError, systemError);
        return -1;
    }
    bool writeAt(const char* data, qint64 size, qint64 at)
    {
        for (qint64 done = 0; done < size;) {
            const ssize_t n = ::pwrite(m_fd, data + done, std::size_t(size - done), at + done);
            if (n <= 0)
                return false;
            done += n;
        }
        return true;
    }
    bool flush()
    {
        const bool written = writeAt(m_buffer.constData(), m_buffer.size(), m_end - m_buffer.size());
        m_buffer.clear();
        return written;
    }
    zip_int64_t begin();
    zip_int64_t write(const char* data, qint64 size);
    zip_int64_t seek(void* data, zip_uint64_t length);
    zip_int64_t commit();
    void discard();
};

zip_int64_t ArchiveFile::begin()
{
    m_temporary = m_path + ".XXXXXX";
    // mkostemp replaces the Xs in m_temporary with the name of the file it created.
    m_fd = ::mkostemp(m_temporary.data(), O_CLOEXEC); // owner-only, as mkstemp makes it
    if (m_fd < 0)
        return fail(ZIP_ER_TMPOPEN, errno);
    m_position = m_end = m_final = 0;
    m_buffer.reserve(kBufferBytes);
    if (m_growing)
        m_growing->opened(m_fd);
    return 0;
}

zip_int64_t ArchiveFile::write(const char* data, qint64 size)
{
    // Only a write at the end that fits is buffered, which keeps the buffer ending at m_end. After
    // a seek back to 500 with m_end 2000, a 30-byte write flushes the buffer, goes to disk at 500
    // and leaves m_end at 2000.
    if (m_position == m_end && m_buffer.size() + size <= kBufferBytes) {
        m_buffer.append(data, size);
    } else {
        if (!flush() || !writeAt(data, size, m_position))
            return fail(ZIP_ER_WRITE, errno);
    }
    m_position += size;
    m_end = std::max(m_end, m_position);
    return size;
}

zip_int64_t ArchiveFile::seek(void* data, zip_uint64_t length)
{
    const zip_int64_t to =
        zip_source_seek_compute_offset(zip_uint64_t(m_position), zip_uint64_t(m_end), data, length, &m_error);
    if (to < 0)
        return -1;
    // The buffer is flushed before moving, since its place on disk is derived from m_end, not from
    // the position.
    if (!flush())
        return fail(ZIP_ER_WRITE, errno);
    if (to < m_final && m_growing)
        m_growing->failed(); // a reader may already have sent those bytes
    m_position = to;
    // A return to the end after a rewrite is taken as the point before which libzip will not
    // rewrite. With m_end 5000 and m_final 0, growing hears 5000.
    if (m_position == m_end && m_end > m_final) {
        m_final = m_end;
        if (m_growing)
            m_growing->finalUpTo(m_final);
    }
    return 0;
}

zip_int64_t ArchiveFile::commit()
{
    if (!flush())
        return fail(ZIP_ER_WRITE, errno);
    // m_fd is cleared first so that discard never closes it again. m_temporary is cleared only
    // after the rename, so a failed rename still unlinks the temporary file.
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0)
        return fail(ZIP_ER_WRITE, errno);
    if (::rename(m_temporary.constData(), m_path.constData()) != 0)
        return fail(ZIP_ER_RENAME, errno);
    m_temporary.clear();
    if (m_growing)
        m_growing->committed(m_end);
    return 0;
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

zip_int64_t ArchiveFile::command(void* data, zip_uint64_t length, zip_source_cmd_t cmd)
{
    switch (cmd) {
    case ZIP_SOURCE_BEGIN_WRITE: return begin();
    case ZIP_SOURCE_WRITE: return write(static_cast<const char*>(data), qint64(length));
    case ZIP_SOURCE_SEEK_WRITE: return seek(data, length);
    // This reports the write position, which can lie before m_end after a seek back.
    case ZIP_SOURCE_TELL_WRITE: return m_position;
    case ZIP_SOURCE_COMMIT_WRITE: return commit();
    case ZIP_SOURCE_ROLLBACK_WRITE: discard(); return 0;
    case ZIP_SOURCE_REMOVE:
        // A path that does not exist counts as removed.
        return ::unlink(m_path.constData()) == 0 || errno == ENOENT ? 0 : fail(ZIP_ER_REMOVE, errno);
    // A new archive is written, never read: libzip opens it as absent.
    case ZIP_SOURCE_STAT: return fail(ZIP_ER_READ, ENOENT);
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&m_error, data, length);
    // The destructor runs discard, so a source freed before commit removes its temporary file.
    // Nothing of this object may be touched after the delete.
    case ZIP_SOURCE_FREE: delete this; return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                              ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_COMMIT_WRITE,
                                              ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE,
                                              ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE, -1);
    default: return fail(ZIP_ER_OPNOTSUPP);
    }
}

zip_int64_t onCommand(void* state, void* data, zip_uint64_t length, zip_source_cmd_t cmd)
{
    return static_cast<ArchiveFile*>(state)->command(data, length, cmd);
}

} // namespace

zip_source* NewArchiveFileSource(const QString& archivePath, GrowingArchive* growing, zip_error* error)
{
    auto* file = new ArchiveFile(archivePath, growing);
    // On success the source owns file and frees it through ZIP_SOURCE_FREE. On failure nothing
    // else holds it, so it is deleted here.
    zip_source_t* source = zip_source_function_create(onCommand, file, error);
    if (!source)
        delete file;
    return source;
}

} // namespace sauvnet
