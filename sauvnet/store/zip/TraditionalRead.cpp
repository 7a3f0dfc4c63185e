#include "store/zip/TraditionalRead.h"

#include "store/zip/ProgressMeter.h"
#include "store/zip/TraditionalCipher.h"

#include <array>
#include <ctime>
#include <libdeflate.h>
#include <optional>
#include <utility>
#include <zip.h>
#include <zlib.h>

namespace sauvnet {

namespace {

constexpr qint64 kChunk = 256 * 1024;

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using RawFile = std::unique_ptr<zip_file_t, FileCloser>;

// Readers accept the CRC's high byte or, for members written with a data descriptor, the
// high byte of the DOS time, as libzip computes it from the modification time.
bool checkByteMatches(std::uint8_t check, const ZipReader::Member& member)
{
    if (check == std::uint8_t(member.crc >> 24))
        return true;
    const std::time_t seconds = member.dosTimeSource;
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr)
        return false;
    const unsigned dosTime = unsigned(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec >> 1);
    return check == std::uint8_t(dosTime >> 8);
}

// Exactly the member's raw bytes, never asking past them: for a stored member libzip would
// otherwise check its CRC against the encrypted bytes.
class RawStream {
public:
    RawStream(zip* archive, const ZipReader::Member& member)
        : m_file(zip_fopen_index(archive, member.index, ZIP_FL_ENCRYPTED)), m_left(member.packedSize)
    {
    }
    bool isOpen() const { return bool(m_file); }
    bool atEnd() const { return m_left == 0; }
    // Fills up to size bytes; false on a read error or a truncated member.
    bool read(char* data, qint64 size, qint64& got)
    {
        got = qint64(std::min<quint64>(m_left, quint64(size)));
        qint64 done = 0;
        while (done < got) {
            const zip_int64_t n = zip_fread(m_file.get(), data + done, quint64(got - done));
            if (n <= 0)
                return false;
            done += n;
        }
        m_left -= quint64(got);
        return true;
    }

private:
    RawFile m_file;
    quint64 m_left;
};

class Inflater {
public:
    explicit Inflater(bool deflated) : m_deflated(deflated)
    {
        m_ready = !deflated || inflateInit2(&m_stream, -15) == Z_OK;
    }
    ~Inflater()
    {
        if (m_deflated && m_ready)
            inflateEnd(&m_stream);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    bool ready() const { return m_ready; }
    bool finished() const { return !m_deflated || m_ended; }
    // Passes the plain bytes of input to deliver, in pieces; false on a data error.
    template <typename Deliver>
    bool feed(const char* input, qint64 size, QByteArray& out, Deliver&& deliver)
    {
        if (!m_deflated)
            return deliver(input, size);
        m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input));
        m_stream.avail_in = uInt(size);
        while (m_stream.avail_in > 0 && !m_ended) {
            m_stream.next_out = reinterpret_cast<Bytef*>(out.data());
            m_stream.avail_out = uInt(out.size());
            const int result = inflate(&m_stream, Z_NO_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END)
                return false;
            m_ended = result == Z_STREAM_END;
            if (!deliver(out.constData(), out.size() - qint64(m_stream.avail_out)))
                return false;
        }
        return m_stream.avail_in == 0;
    }

private:
    z_stream m_stream{};
    bool m_deflated;
    bool m_ready = false;
    bool m_ended = false;
};

struct DecompressorFree {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// One member read in steps, so that several members' bytes meet in one decryption loop:
// open() checks the password's check byte, fetch() reads the next raw bytes into a lane,
// take() handles them once decrypted, finish() closes the member once they are all taken.
class MemberRead {
public:
    MemberRead(zip* archive, const ZipReader::Member& member, const QByteArray& password, quint64 wholeBytes)
        : m_member(member), m_raw(archive, member), m_cipher(password),
          // The packed size is bounded too: a hostile archive may declare a few plain bytes
          // behind a huge packed member, which the stream would refuse without holding it.
          m_whole(member.compression == ZIP_CM_DEFLATE && member.size <= wholeBytes
                  && member.packedSize <= wholeBytes + wholeBytes / 16 + 1024),
          m_inflater(!m_whole && member.compression == ZIP_CM_DEFLATE)
    {
    }

    ZipStatus open(const ZipReader::OutputFor& outputFor)
    {
        char header[TraditionalCipher::kHeaderBytes];
        qint64 got = 0;
        if (!m_raw.isOpen() || !m_raw.read(header, TraditionalCipher::kHeaderBytes, got)
            || got != TraditionalCipher::kHeaderBytes || !m_inflater.ready())
            return ZipStatus::CannotDecompress;
        m_cipher.decrypt(header, TraditionalCipher::kHeaderBytes);
        if (!checkByteMatches(std::uint8_t(header[TraditionalCipher::kHeaderBytes - 1]), m_member))
            return ZipStatus::WrongPassword;
        m_output = outputFor(m_member);
        if (!m_output)
            return ZipStatus::WriteFailed;
        m_in.resize(m_whole ? qsizetype(m_member.packedSize) - TraditionalCipher::kHeaderBytes : kChunk);
        if (!m_whole)
            m_out.resize(kChunk);
        return ZipStatus::Ok;
    }

    bool allFetched() const { return m_raw.atEnd(); }

    ZipStatus fetch(TraditionalCipher::Lane& lane)
    {
        char* at = m_whole ? m_in.data() + m_fetched : m_in.data();
        qint64 got = 0;
        if (!m_raw.read(at, m_whole ? std::min(kChunk, m_in.size() - m_fetched) : kChunk, got))
            return ZipStatus::CannotDecompress;
        m_fetched += got;
        m_fetchedSpan = {at, got};
        lane = {&m_cipher, at, got};
        return ZipStatus::Ok;
    }

    // The bytes of the last fetch, decrypted by now.
    ZipStatus take(ProgressMeter& meter)
    {
        if (m_whole)
            return ZipStatus::Ok;
        const auto deliver = [&](const char* plain, qint64 n) { return deliverStreamed(plain, n, meter); };
        if (!m_inflater.feed(m_fetchedSpan.first, m_fetchedSpan.second, m_out, deliver))
            return m_outputRefused ? ZipStatus::WriteFailed : ZipStatus::CannotDecompress;
        return ZipStatus::Ok;
    }

    ZipStatus finish(ProgressMeter& meter)
    {
        if (m_whole) {
            if (const ZipStatus status = inflateWhole(meter); status != ZipStatus::Ok)
                return status;
        } else if (!m_inflater.finished() || m_done != m_member.size || m_crc != m_member.crc) {
            return ZipStatus::CannotDecompress;
        }
        return m_output->close() ? ZipStatus::Ok : ZipStatus::WriteFailed;
    }

private:
    ZipReader::Member m_member;
    RawStream m_raw;
    TraditionalCipher m_cipher;
    bool m_whole;
    Inflater m_inflater;
    std::unique_ptr<ZipReader::Output> m_output;
    QByteArray m_in;
    QByteArray m_out;
    qint64 m_fetched = 0;
    std::pair<const char*, qint64> m_fetchedSpan{nullptr, 0};
    quint64 m_done = 0;
    std::uint32_t m_crc = 0;
    bool m_outputRefused = false;

    bool deliverStreamed(const char* data, qint64 size, ProgressMeter& meter)
    {
        m_done += quint64(size);
        if (m_done > m_member.size)
            return false;
        m_crc = libdeflate_crc32(m_crc, data, std::size_t(size));
        if (!m_output->write(data, size))
            return !(m_outputRefused = true);
        meter.advance(quint64(size));
        return true;
    }

    ZipStatus inflateWhole(ProgressMeter& meter)
    {
        const std::unique_ptr<libdeflate_decompressor, DecompressorFree> inflater(libdeflate_alloc_decompressor());
        QByteArray plain(qsizetype(m_member.size), Qt::Uninitialized);
        std::size_t consumed = 0;
        std::size_t produced = 0;
        if (!inflater
            || libdeflate_deflate_decompress_ex(inflater.get(), m_in.constData(), std::size_t(m_in.size()),
                                                plain.data(), std::size_t(plain.size()), &consumed, &produced)
                   != LIBDEFLATE_SUCCESS
            || consumed != std::size_t(m_in.size()) || produced != m_member.size
            || libdeflate_crc32(0, plain.constData(), produced) != m_member.crc)
            return ZipStatus::CannotDecompress;
        m_in = QByteArray();
        if (!m_output->write(plain.constData(), plain.size()))
            return ZipStatus::WriteFailed;
        meter.advance(m_member.size);
        return ZipStatus::Ok;
    }
};

// Keeps up to kMaxLanes members in flight, taking the next member as soon as one is whole.
class SideBySide {
public:
    SideBySide(zip* archive, const QList<ZipReader::Member>& members, const QByteArray& password,
               const ZipReader::OutputFor& outputFor, quint64 wholeBytes)
        : m_archive(archive), m_members(members), m_password(password), m_outputFor(outputFor), m_wholeBytes(wholeBytes)
    {
    }

    ZipStatus run(ProgressMeter& meter)
    {
        for (;;) {
            if (meter.cancelled())
                return ZipStatus::Cancelled;
            if (const ZipStatus status = refill(meter); status != ZipStatus::Ok)
                return status;
            int count = 0;
            for (auto& read : m_reads)
                if (read) {
                    if (const ZipStatus status = read->fetch(m_lanes[count]); status != ZipStatus::Ok)
                        return status;
                    m_taking[count++] = &*read;
                }
            if (count == 0)
                return ZipStatus::Ok;
            TraditionalCipher::decryptSideBySide(std::span(m_lanes.data(), std::size_t(count)));
            for (int i = 0; i < count; ++i)
                if (const ZipStatus status = m_taking[i]->take(meter); status != ZipStatus::Ok)
                    return status;
        }
    }

private:
    zip* m_archive;
    const QList<ZipReader::Member>& m_members;
    const QByteArray& m_password;
    const ZipReader::OutputFor& m_outputFor;
    quint64 m_wholeBytes;
    qsizetype m_next = 0;
    std::array<std::optional<MemberRead>, TraditionalCipher::kMaxLanes> m_reads;
    std::array<TraditionalCipher::Lane, TraditionalCipher::kMaxLanes> m_lanes{};
    std::array<MemberRead*, TraditionalCipher::kMaxLanes> m_taking{};

    // Finishes the members whose bytes are all taken and opens the next ones in their place.
    ZipStatus refill(ProgressMeter& meter)
    {
        for (auto& read : m_reads) {
            while (read && read->allFetched()) {
                if (const ZipStatus status = read->finish(meter); status != ZipStatus::Ok)
                    return status;
                read.reset();
                if (const ZipStatus status = openNext(read); status != ZipStatus::Ok)
                    return status;
            }
            if (!read)
                if (const ZipStatus status = openNext(read); status != ZipStatus::Ok)
                    return status;
        }
        return ZipStatus::Ok;
    }

    ZipStatus openNext(std::optional<MemberRead>& read)
    {
        if (m_next == m_members.size())
            return ZipStatus::Ok;
        read.emplace(m_archive, m_members[m_next++], m_password, m_wholeBytes);
        return read->open(m_outputFor);
    }
};

} // namespace

bool ReadsTraditionally(const ZipReader::Member& member)
{
    return member.encryption == ZIP_EM_TRAD_PKWARE
           && (member.compression == ZIP_CM_DEFLATE || member.compression == ZIP_CM_STORE)
           && member.packedSize >= quint64(TraditionalCipher::kHeaderBytes);
}

ZipStatus ReadTraditional(zip* archive, const QList<ZipReader::Member>& members, const QByteArray& password,
                          const ZipReader::OutputFor& outputFor, ProgressMeter& meter, quint64 wholeBytes)
{
    return SideBySide(archive, members, password, outputFor, wholeBytes).run(meter);
}

} // namespace sauvnet
