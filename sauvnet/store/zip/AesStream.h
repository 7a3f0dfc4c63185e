#pragma once

#include "store/zip/AesKeys.h"

#include <QtGlobal>
#include <array>
#include <cstdint>

typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;
typedef struct evp_mac_ctx_st EVP_MAC_CTX;

namespace sauvnet {

// One AES-256 zip member's data: AES in counter mode (a little-endian block counter from 1)
// and HMAC-SHA1 over the enciphered bytes, whose first ten bytes follow the data. The
// counter blocks are enciphered many at a time, so the processor's AES instructions run
// at full width.
class AesStream {
public:
    explicit AesStream(const AesKeys& keys);
    ~AesStream();
    AesStream(const AesStream&) = delete;
    AesStream& operator=(const AesStream&) = delete;

    // False when OpenSSL could not set up the cipher or the MAC.
    bool ready() const { return m_ready; }
    void encrypt(char* data, qint64 size);
    void decrypt(char* data, qint64 size);
    // The authentication code of every byte passed so far.
    std::array<std::uint8_t, AesKeys::kMacBytes> mac();

private:
    static constexpr int kBlocks = 256;
    EVP_CIPHER_CTX* m_aes = nullptr;
    EVP_MAC_CTX* m_hmac = nullptr;
    bool m_ready = false;
    std::uint64_t m_counter = 0;
    std::array<std::uint8_t, 16 * kBlocks> m_stream{};
    int m_streamAt = int(16 * kBlocks);

    void refill();
    void apply(char* data, qint64 size);
    void authenticate(const char* data, qint64 size);
};

} // namespace sauvnet
