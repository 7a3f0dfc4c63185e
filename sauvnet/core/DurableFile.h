#pragma once

#include <QByteArrayView>
#include <QString>
#include <QTemporaryFile>
#include <optional>

namespace sauvnet {

// A file that replaces its target only once every byte is on the disk: it is written to
// a temporary file beside the target, each write is compared with the length asked for
// (a full disk, a quota or a file-size limit may accept only part of it without an
// error), the data is synced, then the temporary file is renamed over the target and the
// folder synced. On any failure the target keeps its old content and the temporary file
// goes.
//
// The rename replaces whatever lies at the target's name: a symbolic link planted there
// is replaced, never written through. The temporary file is readable by its owner only;
// the target then keeps the mode of the regular file it replaces, or gets the umask's.
class DurableFile {
public:
    explicit DurableFile(const QString& path);
    DurableFile(const DurableFile&) = delete;
    DurableFile& operator=(const DurableFile&) = delete;

    bool open();
    // The mode the target gets once committed; call after open().
    bool setPermissions(QFileDevice::Permissions mode);
    bool write(QByteArrayView bytes);
    bool commit();

private:
    QString m_target;
    QTemporaryFile m_file;
    bool m_modeSet = false;
    bool m_failed = false;

    bool takeFinalMode();
};

// The whole file in one go; with a mode, the file has it from its first byte on.
bool WriteFileDurably(const QString& path, QByteArrayView bytes,
                      std::optional<QFileDevice::Permissions> mode = std::nullopt);
// source's bytes into target, replacing it only when the copy is complete.
bool CopyFileDurably(const QString& source, const QString& target);

// Flushes a written file's data to the disk; false when the system reports an error.
bool SyncToDisk(QFileDevice& file);
// Makes the renames and creations inside a folder durable; harmless where unsupported.
void SyncFolder(const QString& folder);
// Writes every file of folder's file system to the disk at once: one call for the many
// files an extraction stages, where one sync per file would cost a disk flush each.
bool SyncFileSystemOf(const QString& folder);

} // namespace sauvnet
