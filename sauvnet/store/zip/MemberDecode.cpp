/*
 * Turns one zip member's packed bytes into its plain bytes. RawMemberStream finds the data through
 * the local header and reads it in bounded pieces. MemberDecode takes those pieces once
 * deciphered: it either gathers them whole for a single libdeflate call, or inflates them chunk by
 * chunk through zlib, or passes stored bytes as they are. Every path counts the plain bytes
 * against the declared size, computes the CRC and writes to the output opened by open. The calls
 * must come in order: open, then space and take repeatedly, then finish.
 */
#include "store/zip/MemberDecode.h"

#include "store/zip/ArchiveBytes.h"
#include "store/zip/ProgressMeter.h"
#include "store/zip/ZipFormat.h"

#include <QtEndian>
#include <libdeflate.h>
#include <zip.h>

namespace sauvnet {

namespace {

constexpr qint64 kChunk = 256 * 1024;
constexpr qint64 kLocalHeaderBytes = 30;
constexpr quint32 kLocalSignature = 0x04034b50;

// Where the member's data starts, or 0 when its local header disagrees with the central
// directory or the data would run past the members' end.
quint64 dataStart(const ArchiveBytes& archive, const ZipReader::Member& member)
{
    char header[kLocalHeaderBytes];
    // The 30-byte local header must carry the local signature before any of its fields are
    // trusted.
    if (!archive.readAt(member.localOffset, header, kLocalHeaderBytes)
        || qFromLittleEndian<quint32>(header) != kLocalSignature)
        return 0;
    const bool aes = member.encryption >= ZIP_EM_AES_128 && member.encryption <= ZIP_EM_AES_256;
    // AES members carry kAesMethod in the local header instead of their real compression. Bit 0 of
    // the flags (encryption) must agree with the central directory.
    if (qFromLittleEndian<quint16>(header + 8) != (aes ? kAesMethod : member.compression)
        || ((qFromLittleEndian<quint16>(header + 6) ^ member.flags) & 1) != 0)
        return 0;
    // The data follows the fixed header, the name length (offset 26) and the extra-field length
    // (offset 28). Start is at least 30, so 0 is free as the failure mark.
    const quint64 start = member.localOffset + kLocalHeaderBytes + qFromLittleEndian<quint16>(header + 26)
                          + qFromLittleEndian<quint16>(header + 28);
    // Compared by subtraction so that start plus packedSize cannot overflow.
    return start <= archive.dataEnd() && member.packedSize <= archive.dataEnd() - start ? start : 0;
}

struct DecompressorFree {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

} // namespace

RawMemberStream::RawMemberStream(const ArchiveBytes& archive, const ZipReader::Member& member)
    : m_archive(archive), m_at(dataStart(archive, member)), m_left(m_at != 0 ? member.packedSize : 0)
{
}

bool RawMemberStream::read(char* data, qint64 size, qint64& got)
{
    // Never more than the member has left, so a read cannot spill into the next member.
    got = qint64(std::min<quint64>(m_left, quint64(size)));
    if (!isOpen() || !m_archive.readAt(m_at, data, got))
        return false;
    m_at += quint64(got);
    m_left -= quint64(got);
    return true;
}

bool RawMemberStream::readExactly(char* data, qint64 size)
{
    qint64 got = 0;
    return isOpen() && read(data, size, got) && got == size;
}

MemberDecode::MemberDecode(const ZipReader::Member& member, qint64 packedBytes, quint64 wholeBytes)
    : m_member(member), m_packedBytes(packedBytes),
      // The packed size is bounded too: a hostile archive may declare a few plain bytes
      // behind a huge packed member, which the stream would refuse without holding it.
      m_whole(member.compression == ZIP_CM_DEFLATE && member.size <= wholeBytes
              && member.packedSize <= wholeBytes + wholeBytes / 16 + 1024),
      m_deflated(member.compression == ZIP_CM_DEFLATE)
{
    if (m_deflated && !m_whole)
        m_streamReady = inflateInit2(&m_stream, -15) == Z_OK;
}

MemberDecode::~MemberDecode()
{
    if (m_streamReady)
        inflateEnd(&m_stream);
}

ZipStatus MemberDecode::open(const ZipReader::OutputFor& outputFor)
{
    if (m_packedBytes < 0 || (m_deflated && !m_whole && !m_streamReady))
        return ZipStatus::CannotDecompress;
    m_output = outputFor(m_member);
    if (!m_output)
        return ZipStatus::WriteFailed;
    // Whole mode holds every packed byte for the single decompress call. Stream mode reuses one
    // 256 KiB chunk.
    m_in.resize(m_whole ? qsizetype(m_packedBytes) : kChunk);
    if (m_deflated && !m_whole)
        m_out.resize(kChunk);
    return ZipStatus::Ok;
}

std::pair<char*, qint64> MemberDecode::space()
{
    // In whole mode each piece goes after the bytes already taken; in stream mode every piece goes
    // at the start, since it is inflated before the next one arrives.
    m_spaceAt = m_whole ? m_in.data() + m_taken : m_in.data();
    const qint64 room = m_whole ? std::min(kChunk, m_in.size() - m_taken) : kChunk;
    return {m_spaceAt, std::min(room, m_packedBytes - m_taken)};
}

ZipStatus MemberDecode::take(qint64 size, ProgressMeter& meter)
{
    m_taken += size;
    if (m_whole)
        return ZipStatus::Ok;
    if (!inflatePiece(m_spaceAt, size, meter))
        return m_outputRefused ? ZipStatus::WriteFailed : ZipStatus::CannotDecompress;
    return ZipStatus::Ok;
}

bool MemberDecode::inflatePiece(const char* input, qint64 size, ProgressMeter& meter)
{
    if (!m_deflated)
        return deliver(input, size, meter);
    m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input));
    m_stream.avail_in = uInt(size);
    // Stops as soon as the deflate stream ends. Input left after that end makes the piece fail.
    while (m_stream.avail_in > 0 && !m_ended) {
        m_stream.next_out = reinterpret_cast<Bytef*>(m_out.data());
        m_stream.avail_out = uInt(m_out.size());
        const int result = inflate(&m_stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END)
            return false;
        m_ended = result == Z_STREAM_END;
        if (!deliver(m_out.constData(), m_out.size() - qint64(m_stream.avail_out), meter))
            return false;
    }
    return m_stream.avail_in == 0;
}

bool MemberDecode::deliver(const char* data, qint64 size, ProgressMeter& meter)
{
    m_done += quint64(size);
    // Bytes beyond the declared size are refused before they reach the output.
    if (m_done > m_member.size)
        return false;
    m_crc = libdeflate_crc32(m_crc, data, std::size_t(size));
    if (!m_output->write(data, size))
        return !(m_outputRefused = true);
    meter.advance(quint64(size));
    return true;
}

ZipStatus MemberDecode::finish(ProgressMeter& meter, bool checkCrc)
{
    // A short feed fails even when inflation would have ended cleanly.
    if (m_taken != m_packedBytes)
        return ZipStatus::CannotDecompress;
    if (m_whole) {
        if (const ZipStatus status = inflateWhole(meter, checkCrc); status != ZipStatus::Ok)
            return status;
    } else if ((m_deflated && !m_ended) || m_done != m_member.size || (checkCrc && m_crc != m_member.crc)) {
        return ZipStatus::CannotDecompress;
    }
    return m_output->close() ? ZipStatus::Ok : ZipStatus::WriteFailed;
}

ZipStatus MemberDecode::inflateWhole(ProgressMeter& meter, bool checkCrc)
{
    const std::unique_ptr<libdeflate_decompressor, DecompressorFree> inflater(libdeflate_alloc_decompressor());
    QByteArray plain(qsizetype(m_member.size), Qt::Uninitialized);
    std::size_t consumed = 0;
    std::size_t produced = 0;
    // The whole input must be consumed and exactly the declared size produced; trailing bytes or a
    // short result both fail.
    if (!inflater
        || libdeflate_deflate_decompress_ex(inflater.get(), m_in.constData(), std::size_t(m_in.size()), plain.data(),
                                            std::size_t(plain.size()), &consumed, &produced)
               != LIBDEFLATE_SUCCESS
        || consumed != std::size_t(m_in.size()) || produced != m_member.size
        || (checkCrc && libdeflate_crc32(0, plain.constData(), produced) != m_member.crc))
        return ZipStatus::CannotDecompress;
    // The packed copy is released before writing, so both buffers are not held longer than the
    // decompress call.
    m_in = QByteArray();
    if (!m_output->write(plain.constData(), plain.size()))
        return ZipStatus::WriteFailed;
    meter.advance(m_member.size);
    return ZipStatus::Ok;
}

} // namespace sauvnet
