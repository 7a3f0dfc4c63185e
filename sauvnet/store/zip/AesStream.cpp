/*
 * Builds zip AES counter mode by enciphering blocks of little-endian counters with AES-256 in ECB
 * mode and XORing that key stream into the data. An HMAC-SHA1 context runs alongside over the
 * enciphered bytes. Any OpenSSL failure clears m_ready instead of stopping the caller.
 */
#include "store/zip/AesStream.h"

#include <cstring>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace sauvnet {

namespace {

EVP_MAC* hmacAlgorithm()
{
    // Fetched once per process. If the fetch fails, every stream stays not ready.
    static EVP_MAC* const mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    return mac;
}

} // namespace

AesStream::AesStream(const AesKeys& keys)
    : m_aes(EVP_CIPHER_CTX_new()), m_hmac(hmacAlgorithm() ? EVP_MAC_CTX_new(hmacAlgorithm()) : nullptr)
{
    if (!m_aes || !m_hmac)
        return;
    char digest[] = "SHA1";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                 OSSL_PARAM_construct_end()};
    m_ready = EVP_EncryptInit_ex(m_aes, EVP_aes_256_ecb(), nullptr, keys.cipher.data(), nullptr) == 1
              && EVP_CIPHER_CTX_set_padding(m_aes, 0) == 1
              && EVP_MAC_init(m_hmac, keys.mac.data(), keys.mac.size(), params) == 1;
}

AesStream::~AesStream()
{
    EVP_CIPHER_CTX_free(m_aes);
    EVP_MAC_CTX_free(m_hmac);
    OPENSSL_cleanse(m_stream.data(), m_stream.size());
}

void AesStream::refill()
{
    std::array<std::uint8_t, 16 * kBlocks> counters{};
    for (int i = 0; i < kBlocks; ++i) {
        // Pre-increment makes the first counter 1. The first refill enciphers counters 1 to 256
        // and the next 257 to 512, each in its block's low eight bytes with the rest zero.
        const std::uint64_t value = ++m_counter;
        for (int b = 0; b < 8; ++b)
            counters[std::size_t(16 * i + b)] = std::uint8_t(value >> (8 * b));
    }
    int produced = 0;
    if (EVP_EncryptUpdate(m_aes, m_stream.data(), &produced, counters.data(), int(counters.size())) != 1
        || produced != int(counters.size()))
        m_ready = false;
    m_streamAt = 0;
}

void AesStream::apply(char* data, qint64 size)
{
    while (size > 0) {
        // m_streamAt starts at the buffer's end, so the first call refills. After a 10-byte call,
        // a 5000-byte call uses the remaining 4086 bytes, refills and uses 914.
        if (m_streamAt == int(m_stream.size()))
            refill();
        const qint64 n = std::min<qint64>(size, qint64(m_stream.size()) - m_streamAt);
        const std::uint8_t* key = m_stream.data() + m_streamAt;
        for (qint64 i = 0; i < n; ++i)
            data[i] = char(std::uint8_t(data[i]) ^ key[i]);
        data += n;
        size -= n;
        m_streamAt += int(n);
    }
}

void AesStream::authenticate(const char* data, qint64 size)
{
    if (size > 0 && EVP_MAC_update(m_hmac, reinterpret_cast<const unsigned char*>(data), std::size_t(size)) != 1)
        m_ready = false;
}

void AesStream::encrypt(char* data, qint64 size)
{
    apply(data, size);
    authenticate(data, size);
}

void AesStream::decrypt(char* data, qint64 size)
{
    // The MAC covers the enciphered bytes, so decryption authenticates before XORing, while
    // encryption does so after.
    authenticate(data, size);
    apply(data, size);
}

std::array<std::uint8_t, AesKeys::kMacBytes> AesStream::mac()
{
    unsigned char full[EVP_MAX_MD_SIZE];
    std::size_t length = 0;
    std::array<std::uint8_t, AesKeys::kMacBytes> code{};
    // Only the first ten of the twenty HMAC-SHA1 bytes are kept. On failure the code is all zeros
    // and ready is cleared.
    if (EVP_MAC_final(m_hmac, full, &length, sizeof full) != 1 || length < code.size())
        m_ready = false;
    else
        std::memcpy(code.data(), full, code.size());
    return code;
}

} // namespace sauvnet
