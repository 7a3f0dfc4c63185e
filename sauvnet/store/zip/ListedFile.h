#pragma once

#include "store/zip/ZipArchive.h"

#include <QString>
#include <sys/types.h>

namespace sauvnet {

// A file to archive as it was when its folder was listed. Reading it must find it so up to
// its end: a file written to meanwhile would enter the archive as neither version. The
// change time is part of it because no user can set it back (touch and truncate can set
// the size and modification time back, not it).
struct ListedFile {
    QString path;
    qint64 size = 0;
    qint64 mtime = 0; // seconds
    long mtimeNs = 0;
    qint64 ctime = 0;
    long ctimeNs = 0;
    ino_t inode = 0;
    dev_t device = 0;
    quint32 mode = 0;

    // Stats path; false with errno set when it cannot be.
    bool take(const QString& filePath);
    // Stats the file again after its last byte was read: a byte past the listed size, a
    // write, or another file put at its name all show.
    bool unchanged() const;

    // Called after each read of a file's bytes, with the offset reached: lets tests change
    // the file while it is read.
    static inline void (*afterRead)(const QString& path, qint64 offset) = nullptr;
};

} // namespace sauvnet

// A dossier's list of files grows by moving them, not copying.
Q_DECLARE_TYPEINFO(sauvnet::ListedFile, Q_RELOCATABLE_TYPE);

namespace sauvnet {

// How a read of a listed file ended badly: the system's errno, or 0 when the file was not
// as listed (shorter, longer, or written to).
constexpr int kFileChanged = 0;

// Reads exactly length bytes at from into data; false with error set (errno, or
// kFileChanged when the file ends before).
bool ReadListed(int fd, const ListedFile& file, qint64 from, char* data, qint64 length, int& error);
// Keeps the first fault of an add: what reading file met (error as ReadListed sets it).
void NoteReadFault(ZipFault& fault, const ListedFile& file, int error);

// Opens the file for reading; -1 with errno set.
int OpenListed(const ListedFile& file);
// The CRC of the file's bytes, read as listed; false with error set as ReadListed sets it.
bool ListedCrc(const ListedFile& file, quint32& crc, int& error);

} // namespace sauvnet
