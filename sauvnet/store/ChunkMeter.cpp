/*
 * Cuts incoming byte counts into 128-byte chunks for the callback, carrying the remainder between
 * calls until finish reports it.
 */
#include "store/ChunkMeter.h"

namespace sauvnet {

bool ChunkMeter::add(qint64 bytes)
{
    m_pending += bytes;
    // For example, 300 pending bytes report two chunks and keep 44 for finish.
    for (; m_pending >= kTransferChunk; m_pending -= kTransferChunk) {
        if (m_onChunk && !m_onChunk(kTransferChunk))
            return false;
    }
    return true;
}

bool ChunkMeter::finish()
{
    const qint64 rest = m_pending;
    m_pending = 0;
    return rest == 0 || !m_onChunk || m_onChunk(rest);
}

} // namespace sauvnet
