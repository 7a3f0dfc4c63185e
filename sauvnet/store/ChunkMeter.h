#pragma once

#include "store/FtpSession.h"

namespace sauvnet {

// The accounting unit of transfers: bytes move in whole buffers, the callback hears of
// them 128 bytes at a time (a last, shorter chunk at the end).
inline constexpr qint64 kTransferChunk = 128;

class ChunkMeter {
public:
    explicit ChunkMeter(const ChunkFn& onChunk) : m_onChunk(onChunk) {}
    // Reports every chunk completed by these bytes; false when the callback aborts.
    bool add(qint64 bytes);
    // Reports the remaining partial chunk, if any.
    bool finish();

private:
    const ChunkFn& m_onChunk;
    qint64 m_pending = 0;
};

} // namespace sauvnet
