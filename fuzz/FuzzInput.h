#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace sauvnet {

// The parsers read files, as they do from a program folder: each input is written under a
// fixed name in one folder that lasts as long as the fuzzer's process.
inline QString FuzzFolder()
{
    static const QTemporaryDir folder;
    return folder.path();
}

inline QByteArray FuzzBytes(const uint8_t* data, size_t size)
{
    return {reinterpret_cast<const char*>(data), qsizetype(size)};
}

inline QString WriteFuzzInput(const QString& name, const uint8_t* data, size_t size)
{
    const QString path = QDir(FuzzFolder()).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        std::abort(); // the input never reached the parser: the run proves nothing
    return path;
}

// A property the parser must keep whatever the input: its failure is a finding, like a crash.
inline void FuzzCheck(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace sauvnet
