#include "store/zip/TraditionalRead.h"

#include "store/zip/ProgressMeter.h"
#include "store/zip/TraditionalCipher.h"

#include <ctime>
#include <libdeflate.h>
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

ZipStatus readWhole(RawStream& raw, TraditionalCipher& cipher, const ZipReader::Member& member,
                    const ZipReader::Sink& sink, ProgressMeter& meter)
{
    const qint64 packedLeft = qint64(member.packedSize) - TraditionalCipher::kHeaderBytes;
    QByteArray packed(packedLeft, Qt::Uninitialized);
    qint64 got = 0;
    if (!raw.read(packed.data(), packedLeft, got) || got != packedLeft)
        return ZipStatus::CannotDecompress;
    if (meter.cancelled())
        return ZipStatus::Cancelled;
    cipher.decrypt(packed.data(), got);
    const std::unique_ptr<libdeflate_decompressor, DecompressorFree> inflater(libdeflate_alloc_decompressor());
    QByteArray plain(qsizetype(member.size), Qt::Uninitialized);
    std::size_t consumed = 0;
    std::size_t produced = 0;
    if (!inflater
        || libdeflate_deflate_decompress_ex(inflater.get(), packed.constData(), std::size_t(got), plain.data(),
                                            std::size_t(plain.size()), &consumed, &produced)
               != LIBDEFLATE_SUCCESS
        || consumed != std::size_t(got) || produced != member.size
        || libdeflate_crc32(0, plain.constData(), produced) != member.crc)
        return ZipStatus::CannotDecompress;
    if (!sink(plain.constData(), plain.size()))
        return ZipStatus::WriteFailed;
    meter.advance(member.size);
    return ZipStatus::Ok;
}

} // namespace

bool ReadsTraditionally(const ZipReader::Member& member)
{
    return member.encryption == ZIP_EM_TRAD_PKWARE
           && (member.compression == ZIP_CM_DEFLATE || member.compression == ZIP_CM_STORE)
           && member.packedSize >= quint64(TraditionalCipher::kHeaderBytes);
}

ZipStatus ReadTraditional(zip* archive, const ZipReader::Member& member, const QByteArray& password,
                          const ZipReader::Sink& sink, ProgressMeter& meter, quint64 wholeBytes)
{
    RawStream raw(archive, member);
    QByteArray in(kChunk, Qt::Uninitialized);
    qint64 got = 0;
    if (!raw.isOpen() || !raw.read(in.data(), TraditionalCipher::kHeaderBytes, got))
        return ZipStatus::CannotDecompress;
    TraditionalCipher cipher(password);
    cipher.decrypt(in.data(), TraditionalCipher::kHeaderBytes);
    if (!checkByteMatches(std::uint8_t(in[TraditionalCipher::kHeaderBytes - 1]), member))
        return ZipStatus::WrongPassword;
    // The packed size is bounded too: a hostile archive may declare a few plain bytes
    // behind a huge packed member, which the stream would refuse without holding it.
    if (member.compression == ZIP_CM_DEFLATE && member.size <= wholeBytes
        && member.packedSize <= wholeBytes + wholeBytes / 16 + 1024)
        return readWhole(raw, cipher, member, sink, meter);
    Inflater inflater(member.compression == ZIP_CM_DEFLATE);
    QByteArray out(kChunk, Qt::Uninitialized);
    quint64 done = 0;
    std::uint32_t crc = 0;
    bool sinkRefused = false;
    const auto deliver = [&](const char* data, qint64 size) {
        done += quint64(size);
        if (done > member.size)
            return false;
        crc = libdeflate_crc32(crc, data, std::size_t(size));
        if (!sink(data, size))
            return !(sinkRefused = true);
        meter.advance(quint64(size));
        return true;
    };
    if (!inflater.ready())
        return ZipStatus::CannotDecompress;
    while (!raw.atEnd()) {
        if (meter.cancelled())
            return ZipStatus::Cancelled;
        if (!raw.read(in.data(), in.size(), got))
            return ZipStatus::CannotDecompress;
        cipher.decrypt(in.data(), got);
        if (!inflater.feed(in.constData(), got, out, deliver))
            return sinkRefused ? ZipStatus::WriteFailed : ZipStatus::CannotDecompress;
    }
    const bool whole = inflater.finished() && done == member.size && crc == member.crc;
    return whole ? ZipStatus::Ok : ZipStatus::CannotDecompress;
}

} // namespace sauvnet
