#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>

namespace sauvnet {

// The zip format's traditional stream cipher, one table lookup per key update: the
// archives it writes must stay readable by every zip tool, so only its speed is ours.
class TraditionalCipher {
public:
    static constexpr int kHeaderBytes = 12;

    explicit TraditionalCipher(const QByteArray& password);

    void encrypt(char* data, qint64 size);
    void decrypt(char* data, qint64 size);
    // The 12 bytes that open a member: random bytes ending with the check byte that
    // readers compare to tell a wrong password, already encrypted.
    QByteArray header(std::uint8_t checkByte);

private:
    std::array<std::uint32_t, 3> m_keys;

    template <bool Encrypting>
    void apply(char* data, qint64 size);
};

} // namespace sauvnet
