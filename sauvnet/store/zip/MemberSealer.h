#pragma once

#include "store/zip/AesKeyPool.h"
#include "store/zip/MemberSeal.h"

#include <QByteArray>
#include <cstdint>
#include <deque>
#include <memory>

namespace sauvnet {

// How each member of a new archive is enciphered: one seal per member, in the order the
// members are written. An AES member's keys cost more than a small member's data, so the
// seals of the next members are made ahead, and their keys derived meanwhile on every core.
class MemberSealer {
public:
    // method: the zip format's number for the encryption, none included.
    MemberSealer(const QByteArray& password, std::uint16_t method, qsizetype members);
    std::uint16_t method() const { return m_method; }
    // The next member's seal; null when nothing is encrypted.
    std::unique_ptr<MemberSeal> next();

private:
    QByteArray m_password;
    std::uint16_t m_method;
    qsizetype m_left; // members whose seal is not made yet
    std::unique_ptr<AesKeyPool> m_pool;
    std::deque<std::unique_ptr<MemberSeal>> m_ahead;

    std::unique_ptr<MemberSeal> make();
};

} // namespace sauvnet
