/*
 * Serves a stored member's bytes: first the seal's opening bytes, then the listed file's bytes.
 * Each file chunk is added to the running CRC and passed through the seal. open() must succeed
 * before read(). When the seal needs the CRC, it is taken from the listed file before the opening
 * is built.
 */
#include "store/zip/StoredMember.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <libdeflate.h>
#include <unistd.h>

namespace sauvnet {

StoredMember::~StoredMember()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool StoredMember::failed(int error)
{
    NoteReadFault(m_fault, m_listed, error);
    return false;
}

bool StoredMember::open()
{
    int error = 0;
    if (m_seal && m_seal->needsCrc() && !ListedCrc(m_listed, m_expectedCrc, error))
        return failed(error);
    if (m_seal) {
        m_opening = m_seal->opening(m_expectedCrc);
        if (m_opening.isEmpty())
            return false;
    }
    m_fd = OpenListed(m_listed);
    return m_fd >= 0 || failed(errno);
}

qint64 StoredMember::read(char* data, qint64 max)
{
    // The opening is served before any file byte. When max is small, this takes several calls.
    if (m_openingAt < m_opening.size()) {
        const qint64 n = std::min<qint64>(max, m_opening.size() - m_openingAt);
        std::memcpy(data, m_opening.constData() + m_openingAt, std::size_t(n));
        m_openingAt += n;
        return n;
    }
    return readFile(data, max);
}

qint64 StoredMember::readFile(char* data, qint64 max)
{
    const qint64 n = std::min(max, m_listed.size - m_done);
    int error = 0;
    if (n > 0 && !ReadListed(m_fd, m_listed, m_done, data, n, error)) {
        failed(error);
        return -1;
    }
    m_done += n;
    m_crc = libdeflate_crc32(m_crc, data, std::size_t(n));
    const bool crcDiffers = m_seal && m_seal->needsCrc() && m_crc != m_expectedCrc;
    // At end of file (n is zero), the CRC must equal the first pass's and the file must be
    // unchanged, or the read fails.
    if (n == 0 && (crcDiffers || !m_listed.unchanged())) {
        failed(kFileChanged);
        return -1;
    }
    if (m_seal && n > 0 && !m_seal->seal(data, n))
        return -1;
    return n;
}

} // namespace sauvnet
