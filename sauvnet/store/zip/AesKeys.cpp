/*
 * Derives a member's AES keys with PBKDF2-HMAC-SHA1 over 1000 rounds and cuts the 66 derived bytes
 * into a 32-byte cipher key, a 32-byte authentication key and two verifier bytes. The work goes to
 * OpenSSL's generic routine or to the sha1_lanes or sha1_wide routines. Whether each of those two
 * is available is checked once per process. Every buffer that held derived bytes is cleansed
 * before it goes out of scope.
 */
#include "store/zip/AesKeys.h"

#include "store/zip/Sha1Lanes.h"
#include "store/zip/Sha1Wide.h"

#include <algorithm>
#include <cstring>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

namespace sauvnet {

namespace {

constexpr int kRounds = 1000;
// 64 key bytes plus 2 verifier bytes, 66 in all, which split cuts at offsets 32 and 64.
constexpr int kKeyBytes = 2 * 32 + AesKeys::kVerifierBytes;

AesKeys split(const std::uint8_t* derived)
{
    AesKeys keys;
    std::memcpy(keys.cipher.data(), derived, 32);
    std::memcpy(keys.mac.data(), derived + 32, 32);
    std::memcpy(keys.verifier.data(), derived + 64, AesKeys::kVerifierBytes);
    return keys;
}

} // namespace

void AesKeys::wipe()
{
    OPENSSL_cleanse(cipher.data(), cipher.size());
    OPENSSL_cleanse(mac.data(), mac.size());
    OPENSSL_cleanse(verifier.data(), verifier.size());
}

AesKeys::Salt NewAesSalt()
{
    AesKeys::Salt salt{};
    if (RAND_bytes(salt.data(), int(salt.size())) != 1)
        std::abort(); // no randomness: writing on would reuse key streams
    return salt;
}

AesKeys DeriveAesKeysGeneric(const QByteArray& password, const AesKeys::Salt& salt)
{
    std::uint8_t derived[kKeyBytes];
    PKCS5_PBKDF2_HMAC_SHA1(password.constData(), int(password.size()), salt.data(), int(salt.size()), kRounds,
                           kKeyBytes, derived);
    const AesKeys keys = split(derived);
    OPENSSL_cleanse(derived, sizeof derived);
    return keys;
}

void DeriveAesKeys(const QByteArray& password, const AesKeys::Salt* salts, int count, AesKeys* keys)
{
    static const bool wide = sha1_wide::Available();
    // The code falls back to one derivation per salt when there is no wide support or the batch
    // has more than four salts. A count of zero or below derives nothing.
    if (!wide || count <= 0 || count > kAesKeysAtOnce) {
        for (int i = 0; i < count; ++i)
            keys[i] = DeriveAesKeys(password, salts[i]);
        return;
    }
    static_assert(kAesKeysAtOnce == sha1_wide::kDerivations && AesKeys::kSaltBytes == sha1_wide::kSaltBytes);
    std::uint8_t in[sha1_wide::kDerivations][sha1_wide::kSaltBytes] = {};
    std::uint8_t derived[sha1_wide::kDerivations][sha1_wide::kOutputBytes];
    // Unused slots repeat the last salt, so the wide routine always gets four inputs. For count 2,
    // slots 2 and 3 both hold salts[1], and only slots 0 and 1 are split out.
    for (int i = 0; i < sha1_wide::kDerivations; ++i)
        std::memcpy(in[i], salts[std::min(i, count - 1)].data(), AesKeys::kSaltBytes);
    sha1_wide::Pbkdf2(password, in, kRounds, derived);
    for (int i = 0; i < count; ++i)
        keys[i] = split(derived[i]);
    OPENSSL_cleanse(derived, sizeof derived);
}

AesKeys DeriveAesKeys(const QByteArray& password, const AesKeys::Salt& salt)
{
    static const bool lanes = sha1_lanes::Available();
    if (!lanes)
        return DeriveAesKeysGeneric(password, salt);
    std::uint8_t derived[sha1_lanes::kLanes * sha1_lanes::kDigestBytes];
    sha1_lanes::Pbkdf2(password, salt.data(), int(salt.size()), kRounds, derived);
    const AesKeys keys = split(derived);
    OPENSSL_cleanse(derived, sizeof derived);
    return keys;
}

} // namespace sauvnet
