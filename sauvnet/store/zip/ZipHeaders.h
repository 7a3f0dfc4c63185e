#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

namespace sauvnet {

// What the archive says of one member, in its local header and again in the central
// directory. Kept small: a writer holds one for every member until the directory is out.
struct MemberRecord {
    enum class Cipher : std::uint8_t { None, Traditional, Aes256 };

    std::uint64_t offset = 0; // of the local header
    std::uint64_t size = 0;
    std::uint64_t packedSize = 0; // the member's data as stored, cipher's bytes included
    std::uint32_t crc = 0;
    std::uint32_t dosTime = 0; // date in the high half, time in the low one
    std::uint32_t mode = 0;    // the file's Unix mode
    Cipher cipher = Cipher::None;
    bool deflated = false;
    // The local header has room for sizes past 4 GB, so that it can be rewritten in place:
    // decided from the listed size, before the data is written.
    bool wide = false;
};

// Files from this size on get the wide local header: deflate's stored blocks and a
// cipher's bytes may take an incompressible file some kilobytes past its size.
constexpr std::uint64_t kWideFrom = 0xFFFFFFFFULL - 16 * 1024 * 1024;

// The DOS date and time of a modification time, in local time as zip tools read it.
std::uint32_t DosTime(qint64 mtime);

QByteArray LocalHeader(const MemberRecord& member, QByteArrayView name);
QByteArray CentralHeader(const MemberRecord& member, QByteArrayView name);
// The end of the directory of `entries` members written at offset, with ZIP64's end
// records before it when a count or offset needs them.
QByteArray DirectoryEnd(std::uint64_t entries, std::uint64_t offset, std::uint64_t size);

} // namespace sauvnet
