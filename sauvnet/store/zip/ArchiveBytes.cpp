/*
 * Holds one read-only descriptor to a regular file and serves bounded positional reads from it.
 */
#include "store/zip/ArchiveBytes.h"

#include "core/ReadFully.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sauvnet {

ArchiveBytes::~ArchiveBytes()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool ArchiveBytes::open(const QString& path)
{
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat sb {};
    if (m_fd < 0 || ::fstat(m_fd, &sb) != 0 || !S_ISREG(sb.st_mode))
        return false;
    m_size = quint64(sb.st_size);
    return true;
}

bool ArchiveBytes::readAt(quint64 offset, char* data, qint64 size) const
{
    // offset is checked first so that m_size - offset cannot wrap. With m_size 100, offset 90 and
    // size 20, 20 exceeds 10 and the read is refused.
    if (size < 0 || offset > m_size || quint64(size) > m_size - offset)
        return false;
    return ReadFullyAt(m_fd, data, size, qint64(offset)) == size;
}

} // namespace sauvnet
