#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>

namespace sauvnet {

// The keys of one AES-256 zip member: PBKDF2-HMAC-SHA1 (1000 rounds) over the password and
// the member's own salt gives the cipher key, the authentication key and two verifier
// bytes that readers compare to tell a wrong password.
struct AesKeys {
    static constexpr int kSaltBytes = 16;
    static constexpr int kVerifierBytes = 2;
    static constexpr int kMacBytes = 10; // the authentication code after the data
    static constexpr int kHeaderBytes = kSaltBytes + kVerifierBytes;
    static constexpr int kOverheadBytes = kHeaderBytes + kMacBytes;

    using Salt = std::array<std::uint8_t, kSaltBytes>;

    std::array<std::uint8_t, 32> cipher{};
    std::array<std::uint8_t, 32> mac{};
    std::array<std::uint8_t, kVerifierBytes> verifier{};

    void wipe();
};

// A fresh salt from the system's random source; never shared by two members, since two
// members enciphered with one key and the same counters would leak each other.
AesKeys::Salt NewAesSalt();

// About 1 ms through OpenSSL's generic path; where the processor has SHA instructions the
// four independent output blocks are hashed side by side, several times faster. All paths
// give the same keys.
AesKeys DeriveAesKeys(const QByteArray& password, const AesKeys::Salt& salt);
// The keys of up to kAesKeysAtOnce salts of one password: with 512-bit vectors, all of
// them in the time of one (about 0.08 ms each here, against 0.5 ms with SHA instructions).
constexpr int kAesKeysAtOnce = 4;
void DeriveAesKeys(const QByteArray& password, const AesKeys::Salt* salts, int count, AesKeys* keys);
// The generic path alone, for the tests that compare the paths.
AesKeys DeriveAesKeysGeneric(const QByteArray& password, const AesKeys::Salt& salt);

} // namespace sauvnet
