/*
 * Builds a ZIP archive in one forward pass through ArchiveFile. Each add writes a local header
 * first, streams the source through a reused 256 KB buffer, then goes back and rewrites that
 * header with the CRC and packed size before settling the file. Only members whose add succeeded
 * keep their record and name, and finish turns those into the central directory and end records,
 * then commits.
 */
#include "store/zip/ArchiveWriter.h"

#include <cerrno>

namespace sauvnet {

namespace {

constexpr qsizetype kChunkBytes = 256 * 1024;
// Names are kept with a 16-bit length (Entry::nameLength), so a longer name is refused before
// anything is written.
constexpr qsizetype kMaxNameBytes = 0xFFFF;

} // namespace

ArchiveWriter::ArchiveWriter(const QString& path, GrowingArchive* growing, qsizetype members)
    : m_file(path, growing), m_chunk(kChunkBytes, Qt::Uninitialized)
{
    m_entries.reserve(std::size_t(members));
}

bool ArchiveWriter::add(QStringView name, const ListedFile& listed, MemberRecord::Cipher cipher, bool deflated,
                        MemberSource& source, ProgressMeter& meter)
{
    const QByteArray bytes = name.toUtf8();
    if (bytes.size() > kMaxNameBytes)
        return false;
    Entry entry;
    entry.nameAt = quint32(m_names.size());
    entry.nameLength = quint16(bytes.size());
    MemberRecord& record = entry.record;
    // The file's size before the header is appended is where this member's local header starts;
    // the later rewrite goes back to exactly this offset, and the central header records it.
    record.offset = std::uint64_t(m_file.size());
    record.size = std::uint64_t(listed.size);
    record.dosTime = DosTime(listed.mtime);
    record.mode = listed.mode;
    record.cipher = cipher;
    record.deflated = deflated;
    // Decided from the plain size before the first header is written, so both writes of the header
    // follow the same choice.
    record.wide = record.size >= kWideFrom;
    if (!m_file.append(LocalHeader(record, bytes)) || !source.open() || !copy(source, record, meter))
        return false;
    record.crc = source.crc();
    // A narrow record has only 32 bits for the packed size, so data that came out at 0xFFFFFFFF
    // bytes or more cannot be described and the member fails with EFBIG.
    if (!record.wide && record.packedSize >= 0xFFFFFFFFULL) {
        errno = EFBIG;
        return false;
    }
    // The second header carries the CRC and packed size that are known only after the copy.
    if (!m_file.rewrite(qint64(record.offset), LocalHeader(record, bytes)) || !m_file.settle())
        return false;
    // The name and the record are kept only after every step succeeded, so finish never lists a
    // member whose add failed.
    m_names.append(bytes);
    m_entries.push_back(entry);
    return true;
}

bool ArchiveWriter::copy(MemberSource& source, MemberRecord& record, ProgressMeter& meter)
{
    for (;;) {
        if (meter.cancelled())
            return false;
        const qint64 n = source.read(m_chunk.data(), m_chunk.size());
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!m_file.append(m_chunk.constData(), n))
            return false;
        // Accumulates the bytes actually written for this member, which the rewritten header and
        // the central header report as its packed size.
        record.packedSize += std::uint64_t(n);
    }
}

bool ArchiveWriter::finish()
{
    // The directory starts right after the last member's data.
    const auto offset = std::uint64_t(m_file.size());
    for (const Entry& entry : m_entries)
        if (!m_file.append(CentralHeader(entry.record, name(entry))))
            return false;
    // The directory's size is measured as how much the file grew while the central headers were
    // appended.
    const std::uint64_t size = std::uint64_t(m_file.size()) - offset;
    return m_file.append(DirectoryEnd(m_entries.size(), offset, size)) && m_file.commit();
}

} // namespace sauvnet
