/*
 * Implements the cipher with a CRC-32 table built at compile time. Each call copies the keys into
 * locals, runs the bytes and stores the keys back, so a cipher's stream carries across calls in
 * byte order. Decryption can also interleave up to four members, so their independent key chains
 * overlap.
 */
#include "store/zip/TraditionalCipher.h"

#include <QRandomGenerator>
#include <algorithm>
#include <array>

namespace sauvnet {

namespace {

using Table = std::array<std::uint32_t, 256>;

constexpr Table makeCrcTable()
{
    Table table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320U ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr Table kCrcTable = makeCrcTable();

constexpr std::uint32_t crcStep(std::uint32_t crc, std::uint8_t byte)
{
    return kCrcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
}

// One byte through the cipher; the keys are locals of the caller's loop so that they
// stay in registers.
template <bool Encrypting>
inline char step(TraditionalCipher::Keys& keys, char byte)
{
    const std::uint32_t t = (keys.k2 & 0xFFFFU) | 2U;
    const auto stream = std::uint8_t((t * (t ^ 1U)) >> 8);
    const auto in = std::uint8_t(byte);
    // Both ways, the keys advance on the plain byte. When encrypting that is the input; when
    // decrypting it is the deciphered byte. The keystream byte comes from k2 as it was before the
    // update.
    const auto plain = Encrypting ? in : std::uint8_t(in ^ stream);
    keys.k0 = crcStep(keys.k0, plain);
    keys.k1 = (keys.k1 + (keys.k0 & 0xFFU)) * 134775813U + 1U;
    keys.k2 = crcStep(keys.k2, std::uint8_t(keys.k1 >> 24));
    return char(in ^ stream);
}

} // namespace

TraditionalCipher::TraditionalCipher(const QByteArray& password) : m_keys{0x12345678U, 0x23456789U, 0x34567890U}
{
    // Encrypting the password leaves the keys as the format's key set-up does.
    QByteArray scratch = password;
    encrypt(scratch.data(), scratch.size());
}

template <bool Encrypting>
void TraditionalCipher::apply(char* data, qint64 size)
{
    Keys keys = m_keys;
    for (qint64 i = 0; i < size; ++i)
        data[i] = step<Encrypting>(keys, data[i]);
    // Written back once, after the last byte, so the next call continues the stream.
    m_keys = keys;
}

void TraditionalCipher::encrypt(char* data, qint64 size)
{
    apply<true>(data, size);
}

void TraditionalCipher::decrypt(char* data, qint64 size)
{
    apply<false>(data, size);
}

template <int N>
void TraditionalCipher::interleave(Lane* const* lanes, qint64 size)
{
    std::array<Keys, N> keys;
    std::array<char*, N> data;
    for (int j = 0; j < N; ++j) {
        keys[j] = lanes[j]->cipher->m_keys;
        data[j] = lanes[j]->data;
    }
    // Byte i of every lane is done before byte i+1, so each lane's key update runs in the gaps
    // between the others'.
    for (qint64 i = 0; i < size; ++i) {
#pragma GCC unroll 4
        for (int j = 0; j < N; ++j)
            data[j][i] = step<false>(keys[j], data[j][i]);
    }
    for (int j = 0; j < N; ++j) {
        lanes[j]->cipher->m_keys = keys[j];
        // Each lane is advanced past the bytes done, so the caller sees only what remains.
        lanes[j]->data += size;
        lanes[j]->size -= size;
    }
}

void TraditionalCipher::decryptSideBySide(std::span<Lane> lanes)
{
    Q_ASSERT(lanes.size() <= std::size_t(kMaxLanes));
    std::array<Lane*, kMaxLanes> busy{};
    for (;;) {
        int count = 0;
        // common is the smallest remaining size among the busy lanes. With lanes of 10, 4 and 0
        // bytes, two lanes run together for 4 bytes. The 10-byte lane then runs alone for its last
        // 6.
        qint64 common = 0;
        for (Lane& lane : lanes.first(std::min(lanes.size(), busy.size())))
            if (lane.size > 0) {
                common = count == 0 ? lane.size : std::min(common, lane.size);
                busy[count++] = &lane;
            }
        switch (count) {
        case 0: return;
        case 1: interleave<1>(busy.data(), common); break;
        case 2: interleave<2>(busy.data(), common); break;
        case 3: interleave<3>(busy.data(), common); break;
        default: interleave<4>(busy.data(), common); break;
        }
    }
}

QByteArray TraditionalCipher::header(std::uint8_t checkByte)
{
    QByteArray bytes(kHeaderBytes, Qt::Uninitialized);
    for (int i = 0; i < kHeaderBytes - 1; ++i)
        bytes[i] = char(QRandomGenerator::system()->bounded(256));
    bytes[kHeaderBytes - 1] = char(checkByte);
    encrypt(bytes.data(), bytes.size());
    return bytes;
}

} // namespace sauvnet
