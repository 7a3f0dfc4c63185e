#include "core/Cipher.h"

#include <bit>

namespace sauvnet {

namespace {
constexpr std::uint32_t kSeedMask = 0xFFFFFF;
constexpr float kSeedRange = 16777216.0f; // 2^24
} // namespace

float Cipher::next()
{
    m_seed = (m_seed * 0x43FD43FDu + 0xC39EC3u) & kSeedMask;
    return static_cast<float>(m_seed) / kSeedRange; // exact: the seed has 24 bits
}

float Cipher::reseed(float x)
{
    const auto b = std::bit_cast<std::uint32_t>(x);
    m_seed = (b + (b >> 24)) & kSeedMask;
    return next();
}

// Keeps the low byte and replaces the rest with a fold of the double's upper 32 bits.
void Cipher::mix(double v)
{
    const auto h = static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(v) >> 32);
    const std::uint32_t m = (h & 0xFFFF) ^ (h >> 16);
    m_seed = (m_seed & 0xFF) | (m << 8);
}

void Cipher::setKeyString(const QByteArray& key)
{
    mix(static_cast<double>(reseed(-1.0f)));
    for (char c : key) {
        const auto n = static_cast<unsigned char>(c);
        const float x = next();
        // x has 24 significant bits and n 8, so the double product is exact; the one
        // rounding is to single precision, to nearest even.
        const auto y = static_cast<float>(-(static_cast<double>(x) * n));
        mix(static_cast<double>(reseed(y)));
    }
}

void Cipher::setText(const QByteArray& text)
{
    m_text = text;
}

QByteArray Cipher::text() const
{
    return m_text;
}

void Cipher::doXor()
{
    for (char& c : m_text) {
        const auto k = static_cast<std::uint32_t>(next() * 256.0f);
        c = static_cast<char>(static_cast<unsigned char>(c) ^ k);
    }
}

} // namespace sauvnet
