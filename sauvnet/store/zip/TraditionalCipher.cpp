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
    for (const char c : password)
        update(std::uint8_t(c));
}

std::uint8_t TraditionalCipher::keyStream() const
{
    const std::uint32_t t = (m_keys[2] & 0xFFFFU) | 2U;
    return std::uint8_t((t * (t ^ 1U)) >> 8);
}

void TraditionalCipher::update(std::uint8_t plain)
{
    m_keys[0] = crcStep(m_keys[0], plain);
    m_keys[1] = (m_keys[1] + (m_keys[0] & 0xFFU)) * 134775813U + 1U;
    m_keys[2] = crcStep(m_keys[2], std::uint8_t(m_keys[1] >> 24));
}

void TraditionalCipher::encrypt(char* data, qint64 size)
{
    for (qint64 i = 0; i < size; ++i) {
        const auto plain = std::uint8_t(data[i]);
        data[i] = char(plain ^ keyStream());
        update(plain);
    }
}

void TraditionalCipher::decrypt(char* data, qint64 size)
{
    for (qint64 i = 0; i < size; ++i) {
        const auto plain = std::uint8_t(std::uint8_t(data[i]) ^ keyStream());
        data[i] = char(plain);
        update(plain);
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
