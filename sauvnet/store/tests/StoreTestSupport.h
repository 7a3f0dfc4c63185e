/*
 * Shared helpers for the store tests. They open sessions on an FtpFixture with short time-outs,
 * make repeatable random data, read and write local files, and record the chunk sizes a transfer
 * reports, with an optional abort.
 */
#pragma once

#include "store/FtpSession.h"
#include "store/RemoteLookup.h"
#include "testsupport/FtpFixture.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <memory>

namespace sauvnet {

// Short time-outs keep the failure cases fast.
inline FtpOptions TestOptions()
{
    return FtpOptions{FtpTimeouts{3, 3}, {}};
}

inline std::unique_ptr<FtpSession> SessionFor(const FtpFixture& fx, const QString& password = QString())
{
    // An empty password falls back to the fixture's own password.
    return std::make_unique<FtpSession>(fx.server, fx.user, password.isEmpty() ? fx.password : password, TestOptions());
}

inline QByteArray RandomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The generator is seeded with the size, so a given size always yields the same bytes.
    QRandomGenerator gen(static_cast<quint32>(size));
    for (char& c : bytes)
        c = static_cast<char>(gen.bounded(256));
    return bytes;
}

inline QByteArray ReadLocal(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteLocal(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// Records the chunk sizes a transfer reports.
struct ChunkLog {
    QList<qint64> sizes;
    int abortAfter = -1; // chunks accepted before the callback aborts; -1 never
    ChunkFn fn()
    {
        return [this](qint64 n) {
            sizes.append(n);
            // With abortAfter 2, the first two calls return true and the third returns false.
            return abortAfter < 0 || sizes.size() <= abortAfter;
        };
    }
    qint64 total() const
    {
        qint64 t = 0;
        for (qint64 n : sizes)
            t += n;
        return t;
    }
};

} // namespace sauvnet
