#include "store/zip/StagingFolder.h"

#include "store/zip/MemberMode.h"

#include "core/DurableFile.h"
#include "core/FileModes.h"
#include "core/PrivateFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace sauvnet {

namespace {

const QString kStaging = QStringLiteral("staging");
const QString kCommitting = QStringLiteral("commit");
constexpr mode_t kOwnerOnlyFolder = 0700;

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// rename() acts on a symbolic link itself, dangling or not, where QFile looks through it.
bool move(const QString& from, const QString& to)
{
    return std::rename(encoded(from).constData(), encoded(to).constData()) == 0;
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

bool present(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool realFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
}

// A file moved in with one call when nothing lies at its place, as in a restore into a new
// or emptied folder: thousands of small files otherwise pay for the checks below. None
// when something is there, or the file system cannot tell.
std::optional<bool> placeWhereFree(const QString& from, const QString& to)
{
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, encoded(from).constData(), AT_FDCWD, encoded(to).constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EEXIST && errno != EINVAL && errno != ENOSYS)
        return false;
#else
    Q_UNUSED(from);
    Q_UNUSED(to);
#endif
    return std::nullopt;
}

// Where each file of one extraction lies: staged in new/, the file it replaces in old/
// while it is replaced, and its place in the destination.
struct Places {
    QString staging;
    QString destination;

    QString newFiles() const { return staging + QStringLiteral("/new"); }
    QString staged(const QString& name) const { return newFiles() + u'/' + name; }
    QString setAside() const { return staging + QStringLiteral("/old"); }
    QString replaced(const QString& name) const { return setAside() + u'/' + name; }
    QString target(const QString& name) const { return QDir(destination).filePath(name); }

    // The file being replaced steps aside first, so the rename never overwrites and a
    // failure can put it back; a link there steps aside itself, whatever it points to.
    bool placeOne(const QString& name, QStringList& moved) const
    {
        const QString path = target(name);
        if (const std::optional<bool> placed = placeWhereFree(staged(name), path))
            return *placed;
        if (realFolder(path))
            return false;
        if (present(path)) {
            if (!move(path, replaced(name)))
                return false;
            moved.append(name);
        }
        return QFile::rename(staged(name), path);
    }

    // A destination made for this extraction and still empty is replaced by the staging
    // folder of new files in one rename (the kernel refuses it once anything lies there):
    // a restore to a new place moves no file one by one.
    bool placeAllAtOnce() const
    {
        if (!move(newFiles(), destination))
            return false;
        SyncFolder(QFileInfo(destination).absolutePath());
        return true;
    }

    // The placed files go back to the staging folder rather than away, so that a run
    // killed during the roll-back can still be completed by recover().
    void rollBack(const QStringList& placed, const QStringList& moved) const
    {
        for (const QString& name : placed)
            QFile::rename(target(name), staged(name));
        for (const QString& name : moved)
            move(replaced(name), target(name));
    }
};

// The destination and the folders above it made for the extraction, deepest first.
QStringList createdFolders(const QString& destination, const QString& firstCreated)
{
    QStringList folders;
    if (firstCreated.isEmpty())
        return folders;
    for (QString folder = destination; folder.size() >= firstCreated.size(); folder = QFileInfo(folder).absolutePath())
        folders.append(folder);
    return folders;
}

// rmdir only removes empty folders, so nothing the user put there meanwhile is lost.
void removeCreatedFolders(const QString& destination, const QString& firstCreated)
{
    for (const QString& folder : createdFolders(destination, firstCreated))
        if (!QDir().rmdir(folder))
            break;
}

// The journal: the step, the staging folder, the destination, the folder made for it,
// then the names to move in; one per line, UTF-8.
struct Journal {
    QString step;
    Places places;
    QString firstCreated;
    QStringList names;
};

std::optional<Journal> readJournal(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QStringList lines = QString::fromUtf8(file.read(1 << 20)).split(u'\n');
    if (lines.size() < 4 || (lines[0] != kStaging && lines[0] != kCommitting) || lines[1].isEmpty())
        return std::nullopt;
    return Journal{lines[0], {lines[1], lines[2]}, lines[3], lines.mid(4)};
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
    const Places places{m_dir->path(), m_destination};
    m_valid = m_dir->isValid() && ::mkdir(encoded(places.newFiles()).constData(), kOwnerOnlyFolder) == 0
              && ::mkdir(encoded(places.setAside()).constData(), kOwnerOnlyFolder) == 0 && writeJournal(kStaging, {});
}

StagingFolder::~StagingFolder()
{
    if (m_dir)
        m_dir->remove();
    if (!m_committed)
        removeCreatedFolders(m_destination, m_firstCreated);
    if (!m_journal.isEmpty())
        QFile::remove(m_journal);
}

QString StagingFolder::stagedFile(const QString& name) const
{
    return Places{m_dir->path(), m_destination}.staged(name);
}

qint64 StagingFolder::bytesAvailable() const
{
    return QStorageInfo(m_dir->path()).bytesAvailable();
}

bool StagingFolder::writeJournal(const QString& step, const QStringList& names) const
{
    if (m_journal.isEmpty())
        return true;
    const QStringList lines = QStringList{step, m_dir->path(), m_destination, m_firstCreated} + names;
    // It names the dossier's files: no wider than the log.
    return WriteFileDurably(m_journal, lines.join(u'\n').toUtf8(),
                            PrivateFileMode(QFileInfo(m_journal).absolutePath()));
}

// Before the journal says that the files move in, so that a commit completed at the next
// start only renames.
bool StagingFolder::giveModes(const QList<File>& files) const
{
    const Places places{m_dir->path(), m_destination};
    mode_t widest = 0;
    for (const File& file : files) {
        const mode_t mode = PlacedFileMode(file.mode, places.target(file.name));
        if (::chmod(encoded(places.staged(file.name)).constData(), mode) != 0)
            return false;
        widest |= mode;
    }
    const QStringList created = createdFolders(m_destination, m_firstCreated);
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
    QStringList names;
    for (const File& file : files)
        names.append(file.name);
    // The staged files and their modes reach the disk before the journal may say that they move in.
    if (!giveModes(files) || !SyncFileSystemOf(m_dir->path()) || !writeJournal(kCommitting, names))
        return false;
    const Places places{m_dir->path(), m_destination};
    if (!m_firstCreated.isEmpty() && places.placeAllAtOnce()) {
        m_committed = true;
        if (afterEachMove)
            afterEachMove();
        return true;
    }
    QStringList placed, moved;
    for (const QString& name : names) {
        if (!places.placeOne(name, moved)) {
            places.rollBack(placed, moved);
            return false;
        }
        placed.append(name);
        if (afterEachMove)
            afterEachMove();
    }
    m_committed = true;
    SyncFolder(m_destination);
    return true;
}

void StagingFolder::recover(const QString& journalPath)
{
    const std::optional<Journal> journal = readJournal(journalPath);
    // Only ever a staging folder of ours is removed, whatever the journal says: never what a
    // link put at its name leads to.
    if (journal && QFileInfo(journal->places.staging).fileName().contains(QStringLiteral(".extraction-"))
        && realFolder(journal->places.staging)) {
        const Places& places = journal->places;
        if (journal->step == kCommitting) {
            QStringList moved;
            for (const QString& name : journal->names)
                if (present(places.staged(name)))
                    places.placeOne(name, moved);
            SyncFolder(places.destination);
        }
        QDir(places.staging).removeRecursively();
        if (journal->step == kStaging)
            removeCreatedFolders(places.destination, journal->firstCreated);
    }
    QFile::remove(journalPath);
}

} // namespace sauvnet
