/*
 * Moves entries with rename(), which acts on a symbolic link itself. It places staged files either
 * one at a time, setting a replaced file aside first, or all in one rename into a new, empty
 * destination. It also finds and removes the folders made above the destination, deepest first.
 */
#include "store/zip/StagingPlaces.h"

#include "core/DurableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace sauvnet {

namespace {

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// A file moved in with one call when nothing lies at its place, as in a restore into a new
// or emptied folder: thousands of small files otherwise pay for the checks below. None
// when something is there, or the file system cannot tell.
std::optional<bool> placeWhereFree(const QString& from, const QString& to)
{
#ifdef RENAME_NOREPLACE
    // With RENAME_NOREPLACE the kernel refuses with EEXIST whenever anything lies at the target, a
    // dangling link included, so this move can never overwrite.
    if (::renameat2(AT_FDCWD, encoded(from).constData(), AT_FDCWD, encoded(to).constData(), RENAME_NOREPLACE) == 0)
        return true;
    // EEXIST means something is there. EINVAL or ENOSYS means the file system or kernel lacks the
    // flag. In both cases the caller falls back to the checked path, while any other error fails
    // the file.
    if (errno != EEXIST && errno != EINVAL && errno != ENOSYS)
        return false;
#else
    Q_UNUSED(from);
    Q_UNUSED(to);
#endif
    return std::nullopt;
}

} // namespace

bool MoveEntry(const QString& from, const QString& to)
{
    return std::rename(encoded(from).constData(), encoded(to).constData()) == 0;
}

bool EntryPresent(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool RealFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
}

QString StagingPlaces::target(const QString& name) const
{
    return QDir(destination).filePath(name);
}

bool StagingPlaces::placeOne(const QString& name, QStringList& moved) const
{
    const QString path = target(name);
    if (const std::optional<bool> placed = placeWhereFree(staged(name), path))
        return *placed;
    // A real folder at a file's place is never set aside or replaced, so the move fails.
    if (RealFolder(path))
        return false;
    if (EntryPresent(path)) {
        if (!MoveEntry(path, replaced(name)))
            return false;
        moved.append(name);
        if (afterSettingAside)
            afterSettingAside();
    }
    return MoveEntry(staged(name), path);
}

bool StagingPlaces::placeAllAtOnce() const
{
    if (!MoveEntry(newFiles(), destination))
        return false;
    // The renamed folder's entry lives in its parent, so the parent is the folder synced.
    SyncFolder(QFileInfo(destination).absolutePath());
    return true;
}

void StagingPlaces::rollBack(const QStringList& placed, const QStringList& moved) const
{
    for (const QString& name : placed)
        MoveEntry(target(name), staged(name));
    for (const QString& name : moved)
        MoveEntry(replaced(name), target(name));
}

QStringList CreatedFolders(const QString& destination, const QString& firstCreated)
{
    QStringList folders;
    if (firstCreated.isEmpty())
        return folders;
    // Climbs by parent path while the path is no shorter than firstCreated. For example,
    // destination /a/b/c with firstCreated /a/b gives /a/b/c, then /a/b, and stops at /a.
    for (QString folder = destination; folder.size() >= firstCreated.size(); folder = QFileInfo(folder).absolutePath())
        folders.append(folder);
    return folders;
}

void RemoveCreatedFolders(const QString& destination, const QString& firstCreated)
{
    for (const QString& folder : CreatedFolders(destination, firstCreated))
        if (!QDir().rmdir(folder))
            break;
}

} // namespace sauvnet
