#pragma once

#include "store/zip/ListedFile.h"

#include <cstdint>

namespace sauvnet {

// A member's bytes as they go into the archive, read from a file as it was listed, packed
// and enciphered on the way: what the archive writer asks of every kind of member.
class MemberSource {
public:
    virtual ~MemberSource() = default;

    virtual bool open() = 0;
    // Up to max bytes, 0 at the member's end; -1 on failure (the fault is kept apart,
    // NoteReadFault).
    virtual qint64 read(char* data, qint64 max) = 0;
    // The checksum of the file's bytes, once they were all read.
    virtual std::uint32_t crc() const = 0;
};

} // namespace sauvnet
