/*
 * Builds the byte images of zip records: the local header, the central directory entry and the end
 * of directory, plus DOS time stamps. Bytes appends little-endian fields in order. putCommon
 * writes the fields that both headers share, and each header then appends its name followed by its
 * ZIP64 and AES extra fields. The caller supplies a MemberRecord with its sizes, checksum, offset
 * and mode already known.
 */
#include "store/zip/ZipHeaders.h"

#include "store/zip/ZipFormat.h"

#include <ctime>
#include <sys/stat.h>

namespace sauvnet {

namespace {

constexpr std::uint16_t kMadeByUnix = 0x033f; // Unix, format 6.3
constexpr std::uint16_t kNeedsBasic = 20;
constexpr std::uint16_t kNeedsZip64 = 45;
constexpr std::uint16_t kNeedsAes = 51;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
// A 32-bit field holding this value, or a count holding kCountMax, tells readers to look in the
// ZIP64 data instead.
constexpr std::uint32_t kNarrowMax = 0xFFFFFFFF;
constexpr std::uint16_t kCountMax = 0xFFFF;
// Below this size, an AES member's checksum is left out (WinZip's AE-2): it would tell
// too much of a short plain text.
constexpr std::uint64_t kAesCrcFrom = 20;

// Accumulates fields in little-endian order, with chainable calls; take moves the bytes out.
class Bytes {
public:
    Bytes& put16(std::uint64_t value) { return put(value, 2); }
    Bytes& put32(std::uint64_t value) { return put(value, 4); }
    Bytes& put64(std::uint64_t value) { return put(value, 8); }
    Bytes& put(QByteArrayView bytes)
    {
        m_bytes.append(bytes);
        return *this;
    }
    QByteArray take() { return std::move(m_bytes); }

private:
    QByteArray m_bytes;

    // Writes the low count bytes of value, low byte first: put(0x0102, 2) appends 0x02, then 0x01.
    Bytes& put(std::uint64_t value, int count)
    {
        for (int i = 0; i < count; ++i)
            m_bytes.append(char((value >> (8 * i)) & 0xff));
        return *this;
    }
};

// Any byte of 0x80 or above sets the UTF-8 flag for the name.
bool isAscii(QByteArrayView name)
{
    for (const char c : name)
        if (quint8(c) >= 0x80)
            return false;
    return true;
}

std::uint16_t flags(const MemberRecord& member, QByteArrayView name)
{
    return std::uint16_t((member.cipher != MemberRecord::Cipher::None ? kEncryptedFlag : 0)
                         | (isAscii(name) ? 0 : kUtf8Flag));
}

std::uint16_t versionNeeded(const MemberRecord& member, bool zip64)
{
    // AES needs version 51, which is above 45, so it also covers ZIP64.
    if (member.cipher == MemberRecord::Cipher::Aes256)
        return kNeedsAes;
    return zip64 ? kNeedsZip64 : kNeedsBasic;
}

std::uint16_t compression(const MemberRecord& member)
{
    return member.deflated ? kDeflated : kStored;
}

std::uint32_t crc(const MemberRecord& member)
{
    // An AES member of 19 bytes gets checksum 0, while one of 20 bytes keeps its real CRC;
    // traditional and plain members always keep theirs.
    const bool hidden = member.cipher == MemberRecord::Cipher::Aes256 && member.size < kAesCrcFrom;
    return hidden ? 0 : member.crc;
}

// AE-2, AES-256, and the real compression method.
void putAesField(Bytes& extra, const MemberRecord& member)
{
    if (member.cipher != MemberRecord::Cipher::Aes256)
        return;
    // Data size 7 is 2 bytes of vendor version (2, AE-2), 2 for "AE", 1 for strength (3, AES-256),
    // and 2 for the real method.
    extra.put16(kAesExtraField).put16(7).put16(2).put("AE").put(QByteArrayView("\x03", 1)).put16(compression(member));
}

// The start of both headers: version, flags, method, time, checksum, sizes.
void putCommon(Bytes& bytes, const MemberRecord& member, QByteArrayView name, bool zip64, bool wideSizes)
{
    const bool aes = member.cipher == MemberRecord::Cipher::Aes256;
    bytes.put16(versionNeeded(member, zip64))
        .put16(flags(member, name))
        .put16(aes ? kAesMethod : compression(member))
        .put32(member.dosTime)
        .put32(crc(member))
        .put32(wideSizes ? kNarrowMax : member.packedSize)
        .put32(wideSizes ? kNarrowMax : member.size);
}

} // namespace

std::uint32_t DosTime(qint64 mtime)
{
    const std::time_t seconds = std::time_t(mtime);
    std::tm local{};
    if (!localtime_r(&seconds, &local) || local.tm_year < 80)
        return (1 << 21) | (1 << 16); // 1980-01-01, the earliest the format has
    // The year counts from 1980 in the top seven bits: a tm_year of 105 stores 25.
    const auto date = std::uint32_t(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    // Seconds are halved, so 59 is stored as 29 and odd seconds round down.
    const auto time = std::uint32_t((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    return date << 16 | time;
}

QByteArray LocalHeader(const MemberRecord& member, QByteArrayView name)
{
    Bytes extra;
    // A wide local header puts 0xFFFFFFFF in both size fields, and its ZIP64 field holds the size,
    // then the packed size.
    if (member.wide)
        extra.put16(kZip64Field).put16(16).put64(member.size).put64(member.packedSize);
    putAesField(extra, member);
    const QByteArray extraBytes = extra.take();
    Bytes bytes;
    bytes.put32(kLocalSignature);
    putCommon(bytes, member, name, member.wide, member.wide);
    return bytes.put16(std::uint64_t(name.size()))
        .put16(std::uint64_t(extraBytes.size()))
        .put(name)
        .put(extraBytes)
        .take();
}

QByteArray CentralHeader(const MemberRecord& member, QByteArrayView name)
{
    // A wide local header keeps its sizes in the ZIP64 field here too.
    const bool wideSizes = member.wide || member.size >= kNarrowMax || member.packedSize >= kNarrowMax;
    // When the offset is wide it follows the sizes in the ZIP64 data; narrow sizes are then left
    // out of that field.
    const bool wideOffset = member.offset >= kNarrowMax;
    Bytes wide;
    if (wideSizes)
        wide.put64(member.size).put64(member.packedSize);
    if (wideOffset)
        wide.put64(member.offset);
    const QByteArray wideBytes = wide.take();
    Bytes extra;
    if (!wideBytes.isEmpty())
        extra.put16(kZip64Field).put16(std::uint64_t(wideBytes.size())).put(wideBytes);
    putAesField(extra, member);
    const QByteArray extraBytes = extra.take();
    Bytes bytes;
    bytes.put32(kEntrySignature).put16(kMadeByUnix);
    // Any ZIP64 data raises the version needed to 45, though only wide sizes replace the size
    // fields.
    putCommon(bytes, member, name, wideSizes || wideOffset, wideSizes);
    // The upper 16 bits carry the Unix mode. Bit 0, the DOS read-only bit, is set when the owner's
    // write bit is clear.
    const bool readOnly = (member.mode & S_IWUSR) == 0;
    return bytes.put16(std::uint64_t(name.size()))
        .put16(std::uint64_t(extraBytes.size()))
        .put16(0) // comment
        .put16(0) // disk
        .put16(0) // internal attributes
        .put32(std::uint64_t(member.mode) << 16 | (readOnly ? 1 : 0))
        .put32(wideOffset ? kNarrowMax : member.offset)
        .put(name)
        .put(extraBytes)
        .take();
}

QByteArray DirectoryEnd(std::uint64_t entries, std::uint64_t offset, std::uint64_t size)
{
    // The ZIP64 end record and locator are written when the count reaches 0xFFFF or the offset or
    // size reaches 0xFFFFFFFF.
    const bool zip64 = entries >= kCountMax || offset >= kNarrowMax || size >= kNarrowMax;
    Bytes bytes;
    if (zip64) {
        // The ZIP64 record sits right after the central directory, at offset + size; the locator
        // points there, on disk 0 of 1 disk.
        const std::uint64_t recordAt = offset + size;
        // 44 is the ZIP64 record's size without its leading signature and size field.
        bytes.put32(kEnd64Signature).put64(44).put16(kMadeByUnix).put16(kNeedsZip64).put32(0).put32(0);
        bytes.put64(entries).put64(entries).put64(size).put64(offset);
        bytes.put32(kLocator64Signature).put32(0).put64(recordAt).put32(1);
    }
    // The classic record keeps capped values, whose maximum sends readers to the ZIP64 record.
    const std::uint64_t count = std::min<std::uint64_t>(entries, kCountMax);
    bytes.put32(kEndSignature).put16(0).put16(0).put16(count).put16(count);
    bytes.put32(std::min<std::uint64_t>(size, kNarrowMax)).put32(std::min<std::uint64_t>(offset, kNarrowMax));
    // The archive comment is empty.
    return bytes.put16(0).take();
}

} // namespace sauvnet
