/*
 * Gives each seal its zip method number and runs the AES seal. Its opening takes the member's keys
 * from the pool and builds the stream, and seal and closing then use that stream, so opening must
 * come first.
 */
#include "store/zip/MemberSeal.h"

#include <zip.h>

namespace sauvnet {

std::uint16_t TraditionalSeal::method() const
{
    return ZIP_EM_TRAD_PKWARE;
}

std::uint16_t AesSeal::method() const
{
    return ZIP_EM_AES_256;
}

QByteArray AesSeal::opening(std::uint32_t)
{
    AesKeys keys = m_pool.take(m_ticket);
    m_stream = std::make_unique<AesStream>(keys);
    QByteArray bytes(reinterpret_cast<const char*>(m_salt.data()), qsizetype(m_salt.size()));
    bytes.append(reinterpret_cast<const char*>(keys.verifier.data()), qsizetype(keys.verifier.size()));
    // The keys are wiped once the stream and the verifier bytes exist; a stream that is not ready
    // turns the opening empty, which is how the seal reports failure.
    keys.wipe();
    return m_stream->ready() ? bytes : QByteArray();
}

bool AesSeal::seal(char* data, qint64 size)
{
    m_stream->encrypt(data, size);
    return m_stream->ready();
}

bool AesSeal::closing(QByteArray& bytes)
{
    const auto code = m_stream->mac();
    bytes.append(reinterpret_cast<const char*>(code.data()), qsizetype(code.size()));
    return m_stream->ready();
}

} // namespace sauvnet
