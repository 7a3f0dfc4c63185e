#include "StagingFolder.h"

#include "sauvnet/startup/DurableFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

QString FirstMissingFolder(const QString& folder)
{
    QString missing;
    for (QFileInfo info(folder); !info.exists() && !info.isRoot(); info = QFileInfo(info.absolutePath()))
        missing = info.absoluteFilePath();
    return missing;
}

QString StagingTemplate(const QString& destination)
{
    const QFileInfo info(destination);
    const QString name = info.fileName().isEmpty() ? QStringLiteral("root") : info.fileName();
    return QDir(info.absolutePath()).filePath(QLatin1Char('.') + name + QStringLiteral(".extraction-XXXXXX"));
}

QString AbsoluteFolder(const QString& folder)
{
    return QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(folder)).absoluteFilePath());
}

bool Present(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

StagingFolder::StagingFolder(const QString& destination)
    : m_destination(AbsoluteFolder(destination))
    , m_firstCreated(FirstMissingFolder(m_destination))
{
    if (!QDir().mkpath(m_destination))
        return;
    m_dir.emplace(StagingTemplate(m_destination));
    // A destination whose parent is read-only keeps its staging folder inside itself.
    if (!m_dir->isValid())
        m_dir.emplace(QDir(m_destination).filePath(QStringLiteral(".extraction-XXXXXX")));
    const QDir staging(m_dir->path());
    m_valid = m_dir->isValid() && staging.mkdir(QStringLiteral("new")) && staging.mkdir(QStringLiteral("old"));
}

StagingFolder::~StagingFolder()
{
    if (m_dir)
        m_dir->remove();
    if (!m_committed)
        removeCreatedFolders();
}

QString StagingFolder::stagedFile(const QString& name) const { return staged(name); }
QString StagingFolder::staged(const QString& name) const { return m_dir->filePath(QStringLiteral("new/") + name); }
QString StagingFolder::replaced(const QString& name) const { return m_dir->filePath(QStringLiteral("old/") + name); }
QString StagingFolder::target(const QString& name) const { return QDir(m_destination).filePath(name); }

qint64 StagingFolder::bytesAvailable() const
{
    return QStorageInfo(m_dir->path()).bytesAvailable();
}

bool StagingFolder::commit(const QStringList& names)
{
    QStringList placed, moved;
    for (const QString& name : names) {
        if (!placeOne(name, moved)) {
            rollBack(placed, moved);
            return false;
        }
        placed.append(name);
    }
    m_committed = true;
    SyncFolder(m_destination);
    return true;
}

// The file being replaced steps aside first, so the rename never overwrites and a
// failure can put it back.
bool StagingFolder::placeOne(const QString& name, QStringList& moved) const
{
    const QString path = target(name);
    if (QFileInfo(path).isDir())
        return false;
    if (Present(path)) {
        if (!QFile::rename(path, replaced(name)))
            return false;
        moved.append(name);
    }
    return QFile::rename(staged(name), path);
}

void StagingFolder::rollBack(const QStringList& placed, const QStringList& moved) const
{
    for (const QString& name : placed)
        QFile::remove(target(name));
    for (const QString& name : moved)
        QFile::rename(replaced(name), target(name));
}

void StagingFolder::removeCreatedFolders() const
{
    if (m_firstCreated.isEmpty())
        return;
    // rmdir only removes empty folders, so nothing the user put there meanwhile is lost.
    for (QString folder = m_destination; folder.size() >= m_firstCreated.size();
         folder = QFileInfo(folder).absolutePath())
        if (!QDir().rmdir(folder))
            break;
}
