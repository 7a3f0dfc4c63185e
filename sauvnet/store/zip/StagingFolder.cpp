#include "store/zip/StagingFolder.h"

#include "store/zip/MemberMode.h"
#include "store/zip/StagingJournal.h"
#include "store/zip/StagingPlaces.h"

#include "core/DurableFile.h"
#include "core/FileModes.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace sauvnet {

namespace {

constexpr mode_t kOwnerOnlyFolder = 0700;

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// Folders made for the extraction are owner-only until the commit gives them their mode.
bool makeOwnerOnlyPath(const QString& folder)
{
    const QFileInfo info(folder);
    if (info.isDir() || info.isRoot())
        return info.isDir();
    return makeOwnerOnlyPath(info.absolutePath())
           && (::mkdir(encoded(folder).constData(), kOwnerOnlyFolder) == 0
               || (errno == EEXIST && QFileInfo(folder).isDir()));
}

QString firstMissingFolder(const QString& folder)
{
    QString missing;
    for (QFileInfo info(folder); !info.exists() && !info.isRoot(); info = QFileInfo(info.absolutePath()))
        missing = info.absoluteFilePath();
    return missing;
}

QString stagingTemplate(const QString& destination)
{
    const QFileInfo info(destination);
    const QString name = info.fileName().isEmpty() ? QStringLiteral("root") : info.fileName();
    return QDir(info.absolutePath()).filePath(QLatin1Char('.') + name + QStringLiteral(".extraction-XXXXXX"));
}

QString absoluteFolder(const QString& folder)
{
    return QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(folder)).absoluteFilePath());
}

} // namespace

StagingFolder::StagingFolder(const QString& destination, const QString& journalPath)
    : m_destination(absoluteFolder(destination)), m_firstCreated(firstMissingFolder(m_destination)),
      m_journal(journalPath)
{
    if (!makeOwnerOnlyPath(m_destination))
        return;
    // Made under a new random name (mkdtemp), owner-only: a name planted in advance, a
    // link among them, is never taken.
    m_dir.emplace(stagingTemplate(m_destination));
    // A destination whose parent is read-only keeps its staging folder inside itself.
    if (!m_dir->isValid())
        m_dir.emplace(QDir(m_destination).filePath(QStringLiteral(".extraction-XXXXXX")));
    const StagingPlaces places{m_dir->path(), m_destination};
    m_valid = m_dir->isValid() && ::mkdir(encoded(places.newFiles()).constData(), kOwnerOnlyFolder) == 0
              && ::mkdir(encoded(places.setAside()).constData(), kOwnerOnlyFolder) == 0 && writeJournal(false);
}

StagingFolder::~StagingFolder()
{
    // A replaced file that a failed roll-back could not put back stays in old/: kept.
    if (m_dir && (m_committed || QDir(StagingPlaces{m_dir->path(), m_destination}.setAside()).isEmpty()))
        m_dir->remove();
    else if (m_dir)
        m_dir->setAutoRemove(false);
    if (!m_committed)
        RemoveCreatedFolders(m_destination, m_firstCreated);
    if (!m_journal.isEmpty())
        QFile::remove(m_journal);
}

QString StagingFolder::stagedFile(const QString& name) const
{
    return StagingPlaces{m_dir->path(), m_destination}.staged(name);
}

qint64 StagingFolder::bytesAvailable() const
{
    return QStorageInfo(m_dir->path()).bytesAvailable();
}

bool StagingFolder::writeJournal(bool committing) const
{
    if (m_journal.isEmpty())
        return true;
    const StagingJournal journal{committing ? StagingJournal::Step::Committing : StagingJournal::Step::Staging,
                                 {m_dir->path(), m_destination},
                                 m_firstCreated};
    return journal.write(m_journal);
}

// Before the journal says that the files move in, so that a commit completed at the next
// start only renames.
bool StagingFolder::giveModes(const QList<File>& files) const
{
    const StagingPlaces places{m_dir->path(), m_destination};
    mode_t widest = 0;
    for (const File& file : files) {
        const mode_t mode = PlacedFileMode(file.mode, places.target(file.name));
        if (::chmod(encoded(places.staged(file.name)).constData(), mode) != 0)
            return false;
        widest |= mode;
    }
    const QStringList created = CreatedFolders(m_destination, m_firstCreated);
    if (created.isEmpty())
        return true;
    // The new files' folder becomes the destination when it is moved in whole.
    const mode_t folderMode = FolderModeFor(widest);
    return std::all_of(
               created.begin(), created.end(),
               [folderMode](const QString& folder) { return ::chmod(encoded(folder).constData(), folderMode) == 0; })
           && ::chmod(encoded(places.newFiles()).constData(), folderMode) == 0;
}

bool StagingFolder::commit(const QList<File>& files)
{
    // The staged files and their modes reach the disk before the journal may say that they move in.
    if (!giveModes(files) || !SyncFileSystemOf(m_dir->path()) || !writeJournal(true))
        return false;
    const StagingPlaces places{m_dir->path(), m_destination};
    if (!m_firstCreated.isEmpty() && places.placeAllAtOnce()) {
        m_committed = true;
        if (afterEachMove)
            afterEachMove();
        return true;
    }
    QStringList placed, moved;
    for (const File& file : files) {
        if (!places.placeOne(file.name, moved)) {
            places.rollBack(placed, moved);
            return false;
        }
        placed.append(file.name);
        if (afterEachMove)
            afterEachMove();
    }
    m_committed = true;
    SyncFolder(m_destination);
    return true;
}

} // namespace sauvnet
