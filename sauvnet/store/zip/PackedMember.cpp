#include "store/zip/PackedMember.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <libdeflate.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

namespace sauvnet {

namespace {

bool fileCrc(const ListedFile& listed, quint32& crc, int& error)
{
    const int fd = OpenListed(listed);
    if (fd < 0) {
        error = errno;
        return false;
    }
    QByteArray buffer(1024 * 1024, Qt::Uninitialized);
    std::uint32_t value = 0;
    bool read = true;
    for (qint64 done = 0; read && done < listed.size;) {
        const qint64 n = std::min<qint64>(buffer.size(), listed.size - done);
        read = ReadListed(fd, listed, done, buffer.data(), n, error);
        if (read)
            value = libdeflate_crc32(value, buffer.constData(), std::size_t(n));
        done += n;
    }
    ::close(fd);
    crc = value;
    return read;
}

} // namespace

PackedMember::PackedMember(DeflatePipeline& pipeline, int pipelineFile, std::unique_ptr<MemberSeal> seal,
                           ZipFault& fault)
    : m_pipeline(pipeline), m_file(pipelineFile), m_listed(pipeline.listed(pipelineFile)), m_seal(std::move(seal)),
      m_fault(fault), m_method(m_seal ? m_seal->method() : ZIP_EM_NONE)
{
}

bool PackedMember::failed(int error)
{
    NoteReadFault(m_fault, m_listed, error);
    return false;
}

bool PackedMember::open()
{
    if (!m_seal)
        return true;
    int error = 0;
    if (m_seal->needsCrc() && !fileCrc(m_listed, m_expectedCrc, error))
        return failed(error);
    m_pending = m_seal->opening(m_expectedCrc);
    m_pendingAt = 0;
    return !m_pending.isEmpty();
}

bool PackedMember::refill()
{
    DeflatePipeline::Piece piece = m_pipeline.take(m_file);
    if (!piece.ok)
        return failed(piece.error);
    m_crc = quint32(crc32_combine(m_crc, piece.crc, piece.plainSize));
    m_plainDone += piece.plainSize;
    if (piece.last) {
        m_finished = true;
        if (m_plainDone != m_listed.size || (m_seal && m_seal->needsCrc() && m_crc != m_expectedCrc)
            || !m_listed.unchanged())
            return failed(kFileChanged);
    }
    if (m_seal && !m_seal->seal(piece.packed.data(), piece.packed.size()))
        return false;
    if (m_seal && piece.last && !m_seal->closing(piece.packed))
        return false;
    m_pending = std::move(piece.packed);
    m_pendingAt = 0;
    return true;
}

qint64 PackedMember::read(char* data, qint64 max)
{
    qint64 done = 0;
    while (done < max) {
        if (m_pendingAt >= m_pending.size()) {
            if (m_finished)
                break;
            if (!refill())
                return -1;
            continue;
        }
        const qint64 n = std::min<qint64>(max - done, m_pending.size() - m_pendingAt);
        std::memcpy(data + done, m_pending.constData() + m_pendingAt, std::size_t(n));
        m_pendingAt += n;
        done += n;
    }
    return done;
}

void PackedMember::fillStat(zip_stat_t& st) const
{
    zip_stat_init(&st);
    st.valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_MTIME;
    st.size = zip_uint64_t(m_listed.size);
    st.comp_method = ZIP_CM_DEFLATE;
    st.encryption_method = m_method;
    st.mtime = time_t(m_listed.mtime);
    if (m_finished) {
        st.valid |= ZIP_STAT_CRC;
        st.crc = m_crc;
    }
}

} // namespace sauvnet
