#pragma once

#include <QByteArray>

// Keyed XOR stream over bytes; the same pass enciphers and deciphers. The generator is
// reproduced bit for bit so that existing server settings files stay readable.
class Cipher {
public:
    void setKeyString(const QByteArray& key);   // resets the stream
    void setText(const QByteArray& text);
    QByteArray text() const;
    void doXor();

private:
    QByteArray m_text;
};
