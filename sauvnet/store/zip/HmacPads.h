#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>

namespace sauvnet {

// HMAC-SHA1's two key blocks for a password: the password (hashed first when longer than a
// block), padded with zeros, XOR 0x36 for the inner hash and 0x5c for the outer one.
struct HmacPads {
    static constexpr int kBlockBytes = 64;
    std::array<std::uint8_t, kBlockBytes> inner{};
    std::array<std::uint8_t, kBlockBytes> outer{};

    explicit HmacPads(const QByteArray& password);
    ~HmacPads();
    HmacPads(const HmacPads&) = delete;
    HmacPads& operator=(const HmacPads&) = delete;
};

} // namespace sauvnet
