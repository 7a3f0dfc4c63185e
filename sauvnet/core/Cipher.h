#pragma once

#include <QByteArray>
#include <cstdint>

namespace sauvnet {

// Keyed XOR stream over bytes; the same pass enciphers and deciphers. The generator is
// reproduced bit for bit so that existing server settings files stay readable.
class Cipher {
public:
    void setKeyString(const QByteArray& key); // resets the stream
    void setText(const QByteArray& text);
    QByteArray text() const;
    void doXor();

private:
    float next();
    float reseed(float x);
    void mix(double v);

    QByteArray m_text;
    std::uint32_t m_seed = 0; // 24-bit generator state
};

} // namespace sauvnet
