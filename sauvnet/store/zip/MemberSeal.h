#pragma once

#include "store/zip/AesKeyPool.h"
#include "store/zip/AesStream.h"
#include "store/zip/TraditionalCipher.h"

#include <QByteArray>
#include <cstdint>
#include <memory>

namespace sauvnet {

// How a member's packed bytes are enciphered on their way into the archive: the bytes that
// open the member, the data in place, the bytes that close it.
class MemberSeal {
public:
    virtual ~MemberSeal() = default;
    // The zip format's number for this encryption.
    virtual std::uint16_t method() const = 0;
    // Whether the opening bytes need the file's checksum, read in a first pass.
    virtual bool needsCrc() const = 0;
    // Empty when the seal could not be made.
    virtual QByteArray opening(std::uint32_t crc) = 0;
    // False when the data could not be enciphered.
    virtual bool seal(char* data, qint64 size) = 0;
    // The bytes that close the member; false when they could not be made.
    virtual bool closing(QByteArray& bytes) = 0;
};

// The traditional cipher: twelve opening bytes whose last is the checksum's high byte.
class TraditionalSeal : public MemberSeal {
public:
    explicit TraditionalSeal(const QByteArray& password) : m_cipher(password) {}
    std::uint16_t method() const override;
    bool needsCrc() const override { return true; }
    QByteArray opening(std::uint32_t crc) override { return m_cipher.header(std::uint8_t(crc >> 24)); }
    bool seal(char* data, qint64 size) override
    {
        m_cipher.encrypt(data, size);
        return true;
    }
    bool closing(QByteArray&) override { return true; }

private:
    TraditionalCipher m_cipher;
};

// AES-256: the salt and the verifier open the member, the authentication code closes it.
// The keys come from the pool when the member starts, and the stream (some kilobytes) is
// made then too: seals are made some members ahead (MemberSealer.h).
class AesSeal : public MemberSeal {
public:
    AesSeal(AesKeyPool& pool, int ticket, const AesKeys::Salt& salt) : m_pool(pool), m_ticket(ticket), m_salt(salt) {}
    std::uint16_t method() const override;
    bool needsCrc() const override { return false; }
    QByteArray opening(std::uint32_t crc) override;
    bool seal(char* data, qint64 size) override;
    bool closing(QByteArray& bytes) override;

private:
    AesKeyPool& m_pool;
    int m_ticket;
    AesKeys::Salt m_salt;
    std::unique_ptr<AesStream> m_stream;
};

} // namespace sauvnet
