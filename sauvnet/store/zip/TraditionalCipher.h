#pragma once

#include <QByteArray>
#include <cstdint>
#include <span>

namespace sauvnet {

// The zip format's traditional stream cipher, one table lookup per key update: the
// archives it writes must stay readable by every zip tool, so only its speed is ours.
class TraditionalCipher {
public:
    static constexpr int kHeaderBytes = 12;
    // Members decrypted side by side at most: past four, the gain per lane falls off.
    static constexpr int kMaxLanes = 4;

    explicit TraditionalCipher(const QByteArray& password);

    void encrypt(char* data, qint64 size);
    void decrypt(char* data, qint64 size);
    // The 12 bytes that open a member: random bytes ending with the check byte that
    // readers compare to tell a wrong password, already encrypted.
    QByteArray header(std::uint8_t checkByte);

    // Bytes of one member, each member with its own cipher.
    struct Lane {
        TraditionalCipher* cipher;
        char* data;
        qint64 size;
    };
    // Decrypts up to kMaxLanes members' bytes in one loop. Each byte's key update waits
    // for the last one's, so a lone member leaves the processor mostly idle; independent
    // members' chains run in its gaps (four lanes: about 3.4 times one lane's speed).
    static void decryptSideBySide(std::span<Lane> lanes);

    struct Keys {
        std::uint32_t k0, k1, k2;
    };

private:
    Keys m_keys;

    template <bool Encrypting>
    void apply(char* data, qint64 size);
    template <int N>
    static void interleave(Lane* const* lanes, qint64 size);
};

} // namespace sauvnet
