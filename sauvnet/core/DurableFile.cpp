#include "core/DurableFile.h"

#include "core/FileModes.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sauvnet {

namespace {
constexpr qint64 kCopyBlock = 256 * 1024;
}

DurableFile::DurableFile(const QString& path)
    : m_target(QFileInfo(path).absoluteFilePath()), m_file(m_target + QStringLiteral(".XXXXXX"))
{
}

bool DurableFile::open()
{
    // A file the user cannot write is not replaced behind his back.
    const QFileInfo existing(m_target);
    const bool readOnly = existing.isFile() && !existing.isSymLink() && !existing.isWritable();
    // Unbuffered: every write reaches the system at once, so its result is the truth. The
    // temporary file takes its open mode only through the device's interface.
    m_failed = readOnly || !static_cast<QIODevice&>(m_file).open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    return !m_failed;
}

bool DurableFile::setPermissions(QFileDevice::Permissions mode)
{
    if (m_failed || !m_file.setPermissions(mode))
        m_failed = true;
    m_modeSet = true;
    return !m_failed;
}

bool DurableFile::takeFinalMode()
{
    return m_modeSet || ::fchmod(m_file.handle(), ReplacingFileMode(m_target)) == 0;
}

bool DurableFile::write(QByteArrayView bytes)
{
    if (m_failed || m_file.write(bytes.data(), bytes.size()) != bytes.size())
        m_failed = true;
    return !m_failed;
}

bool DurableFile::commit()
{
    // Until the rename succeeds the temporary file is removed with this object.
    if (m_failed || !takeFinalMode() || !SyncToDisk(m_file))
        return false;
    // Named only now where the system can keep a file without a name until then.
    const QString written = m_file.fileName();
    m_file.close();
    if (std::rename(QFile::encodeName(written).constData(), QFile::encodeName(m_target).constData()) != 0)
        return false;
    m_file.setAutoRemove(false);
    SyncFolder(QFileInfo(m_target).absolutePath());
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
