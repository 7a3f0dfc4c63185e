/*
 * Hands out one seal per archive member in write order, keeping up to kAhead seals made in advance
 * so the AES key pool can derive their keys while earlier members are written.
 */
#include "store/zip/MemberSealer.h"

#include <QThread>
#include <zip.h>

namespace sauvnet {

namespace {

// Enough to keep every core deriving while small members are written.
constexpr qsizetype kAhead = 256;

} // namespace

MemberSealer::MemberSealer(const QByteArray& password, std::uint16_t method, qsizetype members)
    : m_password(password), m_method(method), m_left(members),
      m_pool(method == ZIP_EM_AES_256
                 ? std::make_unique<AesKeyPool>(password, QThread::idealThreadCount(), AesKeyPool::Remember::Yes)
                 : nullptr)
{
}

std::unique_ptr<MemberSeal> MemberSealer::make()
{
    if (m_method == ZIP_EM_TRAD_PKWARE)
        return std::make_unique<TraditionalSeal>(m_password);
    // Without a pool the method is neither traditional nor AES, so there is nothing to encrypt and
    // the seal is null.
    if (!m_pool)
        return nullptr;
    const AesKeys::Salt salt = NewAesSalt();
    return std::make_unique<AesSeal>(*m_pool, m_pool->add(salt), salt);
}

std::unique_ptr<MemberSeal> MemberSealer::next()
{
    // Tops the queue back up to kAhead from the members still unsealed: with 300 members the first
    // call makes 256 seals, and each later call makes one more until m_left reaches 0.
    while (m_left > 0 && m_ahead.size() < std::size_t(kAhead)) {
        m_ahead.push_back(make());
        --m_left;
    }
    // Once the counted members are used up, seals are made on demand.
    if (m_ahead.empty())
        return make();
    std::unique_ptr<MemberSeal> seal = std::move(m_ahead.front());
    m_ahead.pop_front();
    return seal;
}

} // namespace sauvnet
