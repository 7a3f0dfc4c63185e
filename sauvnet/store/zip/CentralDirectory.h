#pragma once

#include <QString>
#include <functional>

namespace sauvnet {

class ArchiveBytes;

// One entry of an archive's central directory, as libzip would state it (its method and
// encryption numbers, its reading of the name and of the DOS time).
struct CentralEntry {
    QString name;
    quint16 flags = 0;
    quint16 compression = 0; // the real method, also behind AES
    quint16 encryption = 0;
    quint32 crc = 0;
    qint64 mtime = 0;
    quint64 size = 0;
    quint64 packedSize = 0;
    quint64 localOffset = 0;
    quint8 system = 0; // the system that wrote it (3: Unix)
    quint32 externalAttributes = 0;
};

// Reads the central directory in one pass, entry after entry, without keeping it: each
// gets every entry in order and returns false to stop. False for a directory that is
// damaged, inconsistent or out of the file's bounds, or stopped. dataEnd: where the
// members' data must end (the directory's start).
bool ReadCentralDirectory(const ArchiveBytes& archive, const std::function<bool(const CentralEntry&)>& each,
                          quint64& dataEnd);

} // namespace sauvnet
