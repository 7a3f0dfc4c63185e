#pragma once

#include <QByteArray>
#include <QRandomGenerator>

namespace sauvnet {

// Bytes that do not compress, the same for the same seed.
inline QByteArray Noise(qsizetype size, quint32 seed = 7)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator gen(seed);
    for (char& c : bytes)
        c = char(gen.bounded(256));
    return bytes;
}

} // namespace sauvnet
