#pragma once

#include <QByteArray>
#include <QString>

namespace sauvnet {

// Reads of the files that other programs or users may place in the program and dossier
// folders. Only a regular file is read: a FIFO would block the run and a device might
// never end. Nothing is read beyond what the kind of file can hold, so a file that keeps
// growing cannot take the memory.
enum class FileReadStatus { Ok, Absent, NotRegular, TooLarge, Failed };

struct FileRead {
    FileReadStatus status = FileReadStatus::Absent;
    // The content when Ok; with TooLarge, the first maxBytes only.
    QByteArray bytes;
    bool ok() const { return status == FileReadStatus::Ok; }
};

// Settings files (Sauvnet.ini, Expedix.ini): far beyond any real one.
inline constexpr qint64 kIniFileCap = 1024 * 1024;
// One-line or few-line files: the job file Sauvnet.tmp, Intitule.dat.
inline constexpr qint64 kShortTextFileCap = 64 * 1024;

// The whole file when it is a regular file of at most maxBytes. The file is opened
// without blocking, and its kind is checked on the open file itself, so a file swapped
// for a FIFO in between cannot block either.
FileRead ReadRegularFile(const QString& path, qint64 maxBytes);

} // namespace sauvnet
