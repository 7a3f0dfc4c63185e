#include "store/zip/TraditionalCipher.h"

#include <QRandomGenerator>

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

} // namespace

TraditionalCipher::TraditionalCipher(const QByteArray& password) : m_keys{0x12345678U, 0x23456789U, 0x34567890U}
{
    // Encrypting the password leaves the keys as the format's key set-up does.
    QByteArray scratch = password;
    encrypt(scratch.data(), scratch.size());
}

// The keys live in registers for the whole buffer: each byte's key update depends on the
// last, so the loop is as fast as that chain allows.
template <bool Encrypting>
void TraditionalCipher::apply(char* data, qint64 size)
{
    std::uint32_t k0 = m_keys[0];
    std::uint32_t k1 = m_keys[1];
    std::uint32_t k2 = m_keys[2];
    for (qint64 i = 0; i < size; ++i) {
        const std::uint32_t t = (k2 & 0xFFFFU) | 2U;
        const auto stream = std::uint8_t((t * (t ^ 1U)) >> 8);
        const auto in = std::uint8_t(data[i]);
        const auto plain = Encrypting ? in : std::uint8_t(in ^ stream);
        data[i] = char(in ^ stream);
        k0 = crcStep(k0, plain);
        k1 = (k1 + (k0 & 0xFFU)) * 134775813U + 1U;
        k2 = crcStep(k2, std::uint8_t(k1 >> 24));
    }
    m_keys = {k0, k1, k2};
}

void TraditionalCipher::encrypt(char* data, qint64 size)
{
    apply<true>(data, size);
}

void TraditionalCipher::decrypt(char* data, qint64 size)
{
    apply<false>(data, size);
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
