/*
 * Reads a ZIP central directory without holding it in memory. findExtent looks backwards through
 * the last 22 + 65535 bytes for the end record whose comment reaches the file's end exactly, and
 * switches to the ZIP64 end record whenever a locator precedes it. A Cursor then walks the
 * directory through a sliding window of about 1 MB. readEntry decodes each fixed header, its extra
 * fields and its name into a CentralEntry, and ReadCentralDirectory requires the entries to fill
 * the directory exactly, up to the end records.
 */
#include "store/zip/CentralDirectory.h"

#include "store/zip/ArchiveBytes.h"
#include "store/zip/EntryName.h"
#include "store/zip/ExtraFields.h"

#include <QByteArray>
#include <ctime>
#include <zip.h>

namespace sauvnet {

namespace {

constexpr qint64 kEndBytes = 22;
constexpr qint64 kLocator64Bytes = 20;
constexpr qint64 kEnd64Bytes = 56;
constexpr qint64 kEntryBytes = 46;
// The comment's length is a 16-bit field, so the end record must start within the last 22 + 65535
// bytes.
constexpr qint64 kMaxComment = 0xFFFF;
constexpr qint64 kWindowBytes = 1024 * 1024;
constexpr quint16 kUnicodeNameField = 0x7075;
constexpr quint16 kStrongEncryptionFlag = 0x0040;

quint64 le(const char* at, int bytes)
{
    return LittleEndian(at, bytes);
}

struct Extent {
    quint64 entries = 0;
    quint64 offset = 0;
    quint64 size = 0;
    quint64 end = 0; // where the directory must end: the end records' start
};

// The ZIP64 end record, found through its locator just before the classic end record.
bool readZip64End(const ArchiveBytes& archive, quint64 endAt, Extent& extent, bool needed)
{
    char locator[kLocator64Bytes];
    // The locator sits right before the classic end record. When it is absent, that is an error
    // only if a classic field was saturated (needed). A locator that is present is always
    // followed.
    if (endAt < quint64(kLocator64Bytes) || !archive.readAt(endAt - kLocator64Bytes, locator, kLocator64Bytes)
        || le(locator, 4) != kLocator64Signature)
        return !needed;
    const quint64 at = le(locator + 8, 8);
    char record[kEnd64Bytes];
    // The record must lie before its locator, describe a single disk (both disk numbers 0) and
    // count as many entries on this disk as in all.
    if (at > endAt - kLocator64Bytes || !archive.readAt(at, record, kEnd64Bytes) || le(record, 4) != kEnd64Signature
        || le(record + 16, 4) != 0 || le(record + 20, 4) != 0 || le(record + 24, 8) != le(record + 32, 8))
        return false;
    // The directory must end where the ZIP64 end record starts, not at the classic one.
    extent = {le(record + 32, 8), le(record + 48, 8), le(record + 40, 8), at};
    return true;
}

// The last end record whose comment reaches the file's end exactly.
bool findExtent(const ArchiveBytes& archive, Extent& extent)
{
    const qint64 tail = qint64(std::min<quint64>(archive.size(), kEndBytes + kMaxComment));
    QByteArray bytes(tail, Qt::Uninitialized);
    if (tail < kEndBytes || !archive.readAt(archive.size() - quint64(tail), bytes.data(), tail))
        return false;
    // The scan runs from the last possible start backwards, so the last matching record wins. With
    // a 100-byte comment, the record is found at i = tail - 122.
    for (qint64 i = tail - kEndBytes; i >= 0; --i) {
        const char* end = bytes.constData() + i;
        if (le(end, 4) != kEndSignature || i + kEndBytes + qint64(le(end + 20, 2)) != tail)
            continue;
        // A record that matches but spans disks fails the whole read, rather than letting the
        // search continue to an earlier match.
        if (le(end + 4, 2) != 0 || le(end + 6, 2) != 0 || le(end + 8, 2) != le(end + 10, 2))
            return false;
        const quint64 endAt = archive.size() - quint64(tail - i);
        // Entries come from offset 10 (total), the directory offset from 16 and its size from 12.
        extent = {le(end + 10, 2), le(end + 16, 4), le(end + 12, 4), endAt};
        // A field holding its maximum value means the real value lives in the ZIP64 end record.
        const bool needed = extent.entries == 0xFFFF || extent.offset == 0xFFFFFFFF || extent.size == 0xFFFFFFFF;
        return readZip64End(archive, endAt, extent, needed);
    }
    return false;
}

// The directory read front to back through a window of its bytes.
class Cursor {
public:
    Cursor(const ArchiveBytes& archive, const Extent& extent)
        : m_archive(archive), m_at(extent.offset), m_end(extent.end)
    {
    }
    // The next `size` bytes, or null when they are not there.
    const char* take(qint64 size)
    {
        if (m_used + size > m_window.size() && !slide(size))
            return nullptr;
        const char* at = m_window.constData() + m_used;
        m_used += size;
        return at;
    }
    // The whole window has been consumed and everything up to m_end has been read; this is used to
    // reject trailing bytes after the last entry.
    bool atEnd() const { return m_used == m_window.size() && m_at == m_end; }

private:
    const ArchiveBytes& m_archive;
    quint64 m_at; // the file offset just after the window
    quint64 m_end;
    QByteArray m_window;
    qint64 m_used = 0;

    bool slide(qint64 size)
    {
        // Consumed bytes are dropped, and an unconsumed tail stays at the window's front so that a
        // request can straddle two reads.
        m_window.remove(0, m_used);
        m_used = 0;
        // Reads the larger of the request and 1 MB, but never past the directory's end: with 500
        // KB left, it reads 500 KB.
        const qint64 more = qint64(std::min<quint64>(m_end - m_at, quint64(std::max(size, kWindowBytes))));
        const qsizetype kept = m_window.size();
        m_window.resize(kept + more);
        if (!m_archive.readAt(m_at, m_window.data() + kept, more))
            return false;
        m_at += quint64(more);
        // Near the end, even a full read may fall short of the request, and then take returns
        // null.
        return m_window.size() >= size;
    }
};

// Both DOS fields are decoded into local time, with the year counted from 1980 and seconds kept in
// two-second units. For example, time 28074 gives 13:45:20, and tm_isdst -1 lets mktime settle
// daylight saving itself.
qint64 dosTime(quint16 time, quint16 date)
{
    std::tm local{};
    local.tm_year = ((date >> 9) & 127) + 80;
    local.tm_mon = ((date >> 5) & 15) - 1;
    local.tm_mday = date & 31;
    local.tm_hour = (time >> 11) & 31;
    local.tm_min = (time >> 5) & 63;
    local.tm_sec = (time << 1) & 62;
    local.tm_isdst = -1;
    return qint64(std::mktime(&local));
}

// The sizes and offset that did not fit in 32 bits, in the ZIP64 field's order.
bool widen(const char* data, qint64 length, CentralEntry& entry)
{
    // Only the fields that hold 0xFFFFFFFF appear in the ZIP64 field, 8 bytes each, in this order.
    // If only localOffset is saturated, it is read from data + 0.
    qint64 at = 0;
    for (quint64* value : {&entry.size, &entry.packedSize, &entry.localOffset}) {
        if (*value != 0xFFFFFFFF)
            continue;
        if (at + 8 > length)
            return false;
        *value = le(data + at, 8);
        at += 8;
    }
    return true;
}

quint16 aesEncryption(const char* data, qint64 length, CentralEntry& entry)
{
    const int strength = AesFieldStrength(data, length);
    if (strength == 0)
        return ZIP_EM_UNKNOWN;
    // Reached only with a nonzero strength, so the field has at least 7 bytes and the real method
    // at 5..6 lies inside it.
    entry.compression = quint16(le(data + 5, 2));
    switch (strength) {
    case 1: return ZIP_EM_AES_128;
    case 2: return ZIP_EM_AES_192;
    case 3: return ZIP_EM_AES_256;
    default: return ZIP_EM_UNKNOWN;
    }
}

// Walks the extra fields; false when they overrun their space.
bool readExtras(const char* data, qint64 length, CentralEntry& entry, QByteArray& unicodeName, bool& aes)
{
    return ForEachExtraField(data, length, [&](quint16 id, const char* field, qint64 size) {
        if (id == kZip64Field && !widen(field, size, entry))
            return false;
        // aes is set even when the strength is unrecognised, so such an entry passes readEntry
        // with encryption ZIP_EM_UNKNOWN.
        if (id == kAesExtraField && entry.compression == kAesMethod) {
            entry.encryption = aesEncryption(field, size, entry);
            aes = true;
        }
        // When several Unicode name fields are present, the last one wins.
        if (id == kUnicodeNameField)
            unicodeName = QByteArray(field, size);
        return true;
    });
}

bool readEntry(Cursor& cursor, CentralEntry& entry)
{
    const char* head = cursor.take(kEntryBytes);
    // Offset 34 is the entry's starting disk, which must be 0, as in findExtent.
    if (!head || le(head, 4) != kEntrySignature || le(head + 34, 2) != 0)
        return false;
    const auto nameBytes = qint64(le(head + 28, 2));
    const auto extraBytes = qint64(le(head + 30, 2));
    const auto commentBytes = qint64(le(head + 32, 2));
    // The caller reuses one CentralEntry, so this reset keeps values from the previous entry, such
    // as the encryption, from carrying over.
    entry = {};
    entry.system = quint8(le(head + 5, 1));
    entry.flags = quint16(le(head + 8, 2));
    entry.compression = quint16(le(head + 10, 2));
    entry.mtime = dosTime(quint16(le(head + 12, 2)), quint16(le(head + 14, 2)));
    entry.crc = quint32(le(head + 16, 4));
    entry.packedSize = le(head + 20, 4);
    entry.size = le(head + 24, 4);
    entry.externalAttributes = quint32(le(head + 38, 4));
    entry.localOffset = le(head + 42, 4);
    // The name, the extra fields and the comment are taken at once; the comment is only skipped.
    const char* rest = cursor.take(nameBytes + extraBytes + commentBytes);
    if (!rest)
        return false;
    const QByteArray raw(rest, nameBytes);
    QByteArray unicodeName;
    bool aes = false;
    if (!readExtras(rest + nameBytes, extraBytes, entry, unicodeName, aes))
        return false;
    const std::optional<QString> name = EntryName(raw, entry.flags & kUtf8Flag, unicodeName);
    // An entry using the AES method without an AES field is rejected.
    if (!name || (entry.compression == kAesMethod && !aes))
        return false;
    entry.name = *name;
    // The general-purpose flags decide first: without the encrypted flag, the encryption is none
    // even when an AES field was read. A strong-encryption flag makes it unknown, and only a
    // non-AES entry counts as traditional PKWARE.
    if (!(entry.flags & kEncryptedFlag))
        entry.encryption = ZIP_EM_NONE;
    else if (entry.flags & kStrongEncryptionFlag)
        entry.encryption = ZIP_EM_UNKNOWN;
    else if (!aes)
        entry.encryption = ZIP_EM_TRAD_PKWARE;
    return true;
}

} // namespace

bool ReadCentralDirectory(const ArchiveBytes& archive, const std::function<bool(const CentralEntry&)>& each,
                          quint64& dataEnd)
{
    Extent extent;
    // The directory must exactly fill the span from its offset to the end records. The count must
    // fit its size at 46 bytes per header at least, so 460 bytes allow at most 10 entries.
    if (!findExtent(archive, extent) || extent.offset > extent.end || extent.end - extent.offset != extent.size
        || extent.entries > extent.size / kEntryBytes)
        return false;
    Cursor cursor(archive, extent);
    CentralEntry entry;
    for (quint64 i = 0; i < extent.entries; ++i)
        if (!readEntry(cursor, entry) || entry.localOffset >= extent.offset || !each(entry))
            return false;
    dataEnd = extent.offset;
    return cursor.atEnd();
}

} // namespace sauvnet
