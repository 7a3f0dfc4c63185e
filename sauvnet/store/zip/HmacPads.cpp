/*
 * Builds HMAC-SHA1's inner and outer key blocks from a password, and wipes every copy of key
 * material when the pads are destroyed.
 */
#include "store/zip/HmacPads.h"

#include <cstring>
#include <openssl/crypto.h>
#include <openssl/sha.h>

namespace sauvnet {

HmacPads::HmacPads(const QByteArray& password)
{
    std::uint8_t key[kBlockBytes] = {};
    // A password longer than 64 bytes is replaced by its 20-byte SHA-1 digest. The rest of the
    // block stays zero.
    if (password.size() > kBlockBytes)
        SHA1(reinterpret_cast<const unsigned char*>(password.constData()), std::size_t(password.size()), key);
    else
        std::memcpy(key, password.constData(), std::size_t(password.size()));
    for (int i = 0; i < kBlockBytes; ++i) {
        inner[std::size_t(i)] = std::uint8_t(key[i] ^ 0x36);
        outer[std::size_t(i)] = std::uint8_t(key[i] ^ 0x5c);
    }
    OPENSSL_cleanse(key, sizeof key);
}

HmacPads::~HmacPads()
{
    OPENSSL_cleanse(inner.data(), inner.size());
    OPENSSL_cleanse(outer.data(), outer.size());
}

} // namespace sauvnet
