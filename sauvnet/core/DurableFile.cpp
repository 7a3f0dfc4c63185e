#include "core/DurableFile.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace sauvnet {

namespace {
constexpr qint64 kCopyBlock = 256 * 1024;
}

DurableFile::DurableFile(const QString& path) : m_file(path) {}

bool DurableFile::open()
{
    // Unbuffered: every write reaches the system at once, so its result is the truth.
    m_failed = !m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return !m_failed;
}

bool DurableFile::setPermissions(QFileDevice::Permissions mode)
{
    if (m_failed || !m_file.setPermissions(mode))
        m_failed = true;
    return !m_failed;
}

bool DurableFile::write(QByteArrayView bytes)
{
    if (m_failed || m_file.write(bytes.data(), bytes.size()) != bytes.size())
        m_failed = true;
    return !m_failed;
}

bool DurableFile::commit()
{
    if (m_failed || !SyncToDisk(m_file)) {
        m_file.cancelWriting();
        return false;
    }
    if (!m_file.commit())
        return false;
    SyncFolder(QFileInfo(m_file.fileName()).absolutePath());
    return true;
}

bool WriteFileDurably(const QString& path, QByteArrayView bytes, std::optional<QFileDevice::Permissions> mode)
{
    DurableFile file(path);
    return file.open() && (!mode || file.setPermissions(*mode)) && file.write(bytes) && file.commit();
}

bool CopyFileDurably(const QString& source, const QString& target)
{
    QFile in(source);
    DurableFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open())
        return false;
    for (;;) {
        const QByteArray block = in.read(kCopyBlock);
        if (block.isEmpty())
            return in.atEnd() && out.commit();
        if (!out.write(block))
            return false;
    }
}

bool SyncToDisk(QFileDevice& file)
{
    if (!file.flush())
        return false;
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    return true; // QSaveFile::commit and the close sync the data on the other systems
#endif
}

void SyncFolder(const QString& folder)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(folder);
#endif
}

bool SyncFileSystemOf(const QString& folder)
{
#ifdef Q_OS_LINUX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::syncfs(fd) == 0;
    ::close(fd);
    return synced;
#else
    Q_UNUSED(folder);
    return true;
#endif
}

} // namespace sauvnet
