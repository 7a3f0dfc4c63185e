/*
 * Streams one pipeline file's deflated pieces to libzip and enciphers them on the way. open queues
 * the seal's opening bytes, refill takes the next piece, folds its CRC into the running one and
 * seals it, and read copies pending bytes out, calling refill whenever they run dry until the last
 * piece is spent.
 */
#include "store/zip/PackedMember.h"

#include <cstring>
#include <zlib.h>

namespace sauvnet {

PackedMember::PackedMember(DeflatePipeline& pipeline, int pipelineFile, std::unique_ptr<MemberSeal> seal,
                           ZipFault& fault)
    : m_pipeline(pipeline), m_file(pipelineFile), m_listed(pipeline.listed(pipelineFile)), m_seal(std::move(seal)),
      m_fault(fault)
{
}

bool PackedMember::failed(int error)
{
    NoteReadFault(m_fault, m_listed, error);
    return false;
}

bool PackedMember::open()
{
    // With no seal nothing opens the member; the first read calls refill.
    if (!m_seal)
        return true;
    int error = 0;
    if (m_seal->needsCrc() && !ListedCrc(m_listed, m_expectedCrc, error))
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
    // crc32_combine appends the piece's CRC as if its plain bytes followed the earlier ones, so
    // the pieces must arrive in file order.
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
    // The closing bytes are appended to the last enciphered piece, so they are read out with it.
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
            // After the last piece, read returns fewer than max bytes, and 0 on the next call.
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

} // namespace sauvnet
