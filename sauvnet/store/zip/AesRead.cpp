/*
 * Decrypts AES-256 zip members in archive order while a key pool derives their keys on worker
 * threads ahead of the reader. ReadAes keeps a window of up to kAhead started members. start reads
 * a member's salt and verifier and queues its derivation. read takes the keys, checks the
 * verifier, streams the enciphered bytes through AesStream into MemberDecode and checks the
 * trailing authentication code. CheckAesPassword queues every member first and only compares
 * verifiers.
 */
#include "store/zip/AesRead.h"

#include "store/zip/AesKeyPool.h"
#include "store/zip/AesStream.h"
#include "store/zip/MemberDecode.h"
#include "store/zip/ProgressMeter.h"

#include <QThread>
#include <cstring>
#include <deque>
#include <openssl/crypto.h>
#include <zip.h>

namespace sauvnet {

namespace {

// Members whose salt is read and whose keys are being derived ahead of the one being read.
constexpr int kAhead = 32;

// One member: start() reads its salt and asks for its keys, read() waits for them and
// reads the member through.
class AesMemberRead {
public:
    // The decoder gets the data length without the 28 overhead bytes, so a packedSize of 1028
    // leaves 1000 bytes of enciphered data.
    AesMemberRead(const ArchiveBytes& archive, const ZipReader::Member& member, quint64 wholeBytes)
        : m_member(member), m_raw(archive, member),
          m_decode(member, qint64(member.packedSize) - AesKeys::kOverheadBytes, wholeBytes)
    {
    }

    ZipStatus start(AesKeyPool& pool)
    {
        if (!m_raw.readExactly(reinterpret_cast<char*>(m_header), AesKeys::kHeaderBytes))
            return ZipStatus::CannotDecompress;
        AesKeys::Salt salt{};
        std::memcpy(salt.data(), m_header, salt.size());
        m_ticket = pool.add(salt);
        return ZipStatus::Ok;
    }

    ZipStatus read(AesKeyPool& pool, const ZipReader::OutputFor& outputFor, ProgressMeter& meter)
    {
        AesKeys keys = pool.take(m_ticket);
        const bool verified =
            std::memcmp(keys.verifier.data(), m_header + AesKeys::kSaltBytes, AesKeys::kVerifierBytes) == 0;
        // The stream holds the keys in its OpenSSL contexts, so the local copy is wiped here,
        // before any early return.
        AesStream stream(keys);
        keys.wipe();
        // A wrong password is reported before MemberDecode opens any output.
        if (!verified)
            return ZipStatus::WrongPassword;
        if (const ZipStatus status = m_decode.open(outputFor); status != ZipStatus::Ok)
            return status;
        // Each read stops 10 bytes short of the member's end, so the trailing authentication code
        // is never decrypted or fed to the MAC. With 1010 bytes left and room for 4096, 1000 are
        // read.
        while (m_raw.left() > quint64(AesKeys::kMacBytes)) {
            if (meter.cancelled())
                return ZipStatus::Cancelled;
            const auto [at, room] = m_decode.space();
            qint64 got = 0;
            if (!m_raw.read(at, std::min<qint64>(room, qint64(m_raw.left()) - AesKeys::kMacBytes), got))
                return ZipStatus::CannotDecompress;
            stream.decrypt(at, got);
            if (const ZipStatus status = m_decode.take(got, meter); status != ZipStatus::Ok)
                return status;
        }
        return finish(stream, meter);
    }

private:
    ZipReader::Member m_member;
    RawMemberStream m_raw;
    MemberDecode m_decode;
    std::uint8_t m_header[AesKeys::kHeaderBytes] = {};
    int m_ticket = -1;

    ZipStatus finish(AesStream& stream, ProgressMeter& meter)
    {
        char code[AesKeys::kMacBytes];
        if (!m_raw.readExactly(code, AesKeys::kMacBytes))
            return ZipStatus::CannotDecompress;
        // mac() can clear ready, so ready() is checked only after it. CRYPTO_memcmp takes a time
        // that does not depend on where the bytes differ.
        const auto expected = stream.mac();
        if (!stream.ready() || CRYPTO_memcmp(code, expected.data(), expected.size()) != 0)
            return ZipStatus::CannotDecompress;
        // Writers that follow the format's second version leave the CRC out (zero): the
        // authentication code above covers every byte.
        return m_decode.finish(meter, m_member.crc != 0);
    }
};

int poolWorkers(int workers)
{
    return std::max(1, workers);
}

} // namespace

bool ReadsAes(const ZipReader::Member& member)
{
    // The size floor keeps the decoder's data length, packedSize minus 28, from going negative.
    return member.encryption == ZIP_EM_AES_256
           && (member.compression == ZIP_CM_DEFLATE || member.compression == ZIP_CM_STORE)
           && member.packedSize >= quint64(AesKeys::kOverheadBytes);
}

ZipStatus ReadAes(const ArchiveBytes& archive, const ZipReader::Members& members, const QByteArray& password,
                  const ZipReader::OutputFor& outputFor, ProgressMeter& meter, quint64 wholeBytes, int workers)
{
    if (members.isEmpty())
        return ZipStatus::Ok;
    AesKeyPool pool(password, poolWorkers(workers));
    std::deque<std::unique_ptr<AesMemberRead>> ahead;
    qsizetype next = 0;
    // With 100 members, the first pass starts members 0 to 31 and reads 0. The next pass starts 32
    // and reads 1, so each read finds the following derivations already queued.
    while (next < members.size() || !ahead.empty()) {
        while (next < members.size() && ahead.size() < std::size_t(kAhead)) {
            ahead.push_back(std::make_unique<AesMemberRead>(archive, *members[next++], wholeBytes));
            if (const ZipStatus status = ahead.back()->start(pool); status != ZipStatus::Ok)
                return status;
        }
        if (const ZipStatus status = ahead.front()->read(pool, outputFor, meter); status != ZipStatus::Ok)
            return status;
        ahead.pop_front();
    }
    return ZipStatus::Ok;
}

ZipStatus CheckAesPassword(const ArchiveBytes& archive, const ZipReader::Members& members, const QByteArray& password)
{
    // Every header is read and every derivation queued before any key is taken, so the pool's
    // threads can derive them all at once.
    AesKeyPool pool(password, QThread::idealThreadCount());
    std::vector<std::pair<int, QByteArray>> verifiers;
    for (const ZipReader::Member* member : members) {
        RawMemberStream raw(archive, *member);
        char header[AesKeys::kHeaderBytes];
        if (!raw.readExactly(header, AesKeys::kHeaderBytes))
            return ZipStatus::CannotDecompress;
        AesKeys::Salt salt{};
        std::memcpy(salt.data(), header, salt.size());
        verifiers.emplace_back(pool.add(salt), QByteArray(header + AesKeys::kSaltBytes, AesKeys::kVerifierBytes));
    }
    ZipStatus verdict = ZipStatus::Ok;
    // A mismatch does not end the loop: every ticket is still taken and every key wiped. An empty
    // member list leaves the verdict Ok.
    for (const auto& [ticket, verifier] : verifiers) {
        AesKeys keys = pool.take(ticket);
        if (std::memcmp(keys.verifier.data(), verifier.constData(), AesKeys::kVerifierBytes) != 0)
            verdict = ZipStatus::WrongPassword;
        keys.wipe();
    }
    return verdict;
}

} // namespace sauvnet
