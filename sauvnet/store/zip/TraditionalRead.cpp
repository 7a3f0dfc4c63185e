#include "store/zip/TraditionalRead.h"

#include "store/zip/MemberDecode.h"
#include "store/zip/ProgressMeter.h"
#include "store/zip/TraditionalCipher.h"

#include <array>
#include <ctime>
#include <optional>
#include <zip.h>

namespace sauvnet {

namespace {

// Readers accept the CRC's high byte or, for members written with a data descriptor, the
// high byte of the DOS time, as libzip computes it from the modification time.
bool checkByteMatches(std::uint8_t check, const ZipReader::Member& member)
{
    if (check == std::uint8_t(member.crc >> 24))
        return true;
    const std::time_t seconds = member.modified.toSecsSinceEpoch();
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr)
        return false;
    const unsigned dosTime = unsigned(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec >> 1);
    return check == std::uint8_t(dosTime >> 8);
}

// Reads and deciphers the member's encryption header and tells whether its check byte
// matches; the cipher is then ready for the member's data.
ZipStatus openHeader(RawMemberStream& raw, TraditionalCipher& cipher, const ZipReader::Member& member)
{
    char header[TraditionalCipher::kHeaderBytes];
    if (!raw.readExactly(header, TraditionalCipher::kHeaderBytes))
        return ZipStatus::CannotDecompress;
    cipher.decrypt(header, TraditionalCipher::kHeaderBytes);
    if (!checkByteMatches(std::uint8_t(header[TraditionalCipher::kHeaderBytes - 1]), member))
        return ZipStatus::WrongPassword;
    return ZipStatus::Ok;
}

// One member read in steps, so that several members' bytes meet in one decryption loop:
// open() checks the password's check byte, fetch() reads the next raw bytes into a lane,
// take() handles them once decrypted, finish() closes the member once they are all taken.
class MemberRead {
public:
    MemberRead(const ArchiveBytes& archive, const ZipReader::Member& member, const QByteArray& password,
               quint64 wholeBytes)
        : m_member(member), m_raw(archive, member), m_cipher(password),
          m_decode(member, qint64(member.packedSize) - TraditionalCipher::kHeaderBytes, wholeBytes)
    {
    }

    ZipStatus open(const ZipReader::OutputFor& outputFor)
    {
        if (const ZipStatus status = openHeader(m_raw, m_cipher, m_member); status != ZipStatus::Ok)
            return status;
        return m_decode.open(outputFor);
    }

    bool allFetched() const { return m_raw.left() == 0; }

    ZipStatus fetch(TraditionalCipher::Lane& lane)
    {
        const auto [at, room] = m_decode.space();
        if (!m_raw.read(at, room, m_fetched))
            return ZipStatus::CannotDecompress;
        lane = {&m_cipher, at, m_fetched};
        return ZipStatus::Ok;
    }

    // The bytes of the last fetch, decrypted by now.
    ZipStatus take(ProgressMeter& meter) { return m_decode.take(m_fetched, meter); }
    ZipStatus finish(ProgressMeter& meter) { return m_decode.finish(meter); }

private:
    ZipReader::Member m_member;
    RawMemberStream m_raw;
    TraditionalCipher m_cipher;
    MemberDecode m_decode;
    qint64 m_fetched = 0;
};

// Keeps up to kMaxLanes members in flight, taking the next member as soon as one is whole.
class SideBySide {
public:
    SideBySide(const ArchiveBytes& archive, const ZipReader::Members& members, const QByteArray& password,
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
    const ArchiveBytes& m_archive;
    const ZipReader::Members& m_members;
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
        read.emplace(m_archive, *m_members[m_next++], m_password, m_wholeBytes);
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

ZipStatus ReadTraditional(const ArchiveBytes& archive, const ZipReader::Members& members, const QByteArray& password,
                          const ZipReader::OutputFor& outputFor, ProgressMeter& meter, quint64 wholeBytes)
{
    return SideBySide(archive, members, password, outputFor, wholeBytes).run(meter);
}

ZipStatus CheckTraditionalPassword(const ArchiveBytes& archive, const ZipReader::Member& member,
                                   const QByteArray& password)
{
    RawMemberStream raw(archive, member);
    TraditionalCipher cipher(password);
    return openHeader(raw, cipher, member);
}

} // namespace sauvnet
