#include "core/ProgramLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace sauvnet {

namespace {

#ifdef Q_OS_WIN

constexpr qintptr kNoHandle = qintptr(-1);

ProgramLock::Outcome lockFile(const QString& path, qintptr& handle)
{
    const HANDLE h = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return ProgramLock::Outcome::Failed;
    OVERLAPPED at = {};
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        const bool held = GetLastError() == ERROR_LOCK_VIOLATION;
        CloseHandle(h);
        return held ? ProgramLock::Outcome::HeldElsewhere : ProgramLock::Outcome::Failed;
    }
    handle = reinterpret_cast<qintptr>(h);
    return ProgramLock::Outcome::Taken;
}

void unlockFile(qintptr handle)
{
    CloseHandle(reinterpret_cast<HANDLE>(handle));
}

#else

constexpr qintptr kNoHandle = -1;

// Opened for writing, so that only the accounts that may write in the folder can take
// the lock; they share it as they share the folder: the lock file is writable by the
// group or by all exactly when the folder is.
mode_t lockFileMode(const QString& folder)
{
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0)
        return S_IRUSR | S_IWUSR;
    return S_IRUSR | S_IWUSR | ((info.st_mode & S_IWGRP) ? S_IRGRP | S_IWGRP : 0)
           | ((info.st_mode & S_IWOTH) ? S_IROTH | S_IWOTH : 0);
}

constexpr int kOpenFlags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY;

// The file shows under its name only once it has its final mode: made with the umask's
// narrower one, another account starting at that moment could not open it and would
// report a folder it may not write to. Returns -1 with errno EEXIST when the name is
// taken.
int createNamedWithMode(const QByteArray& name, mode_t mode)
{
#ifdef O_TMPFILE
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(name)).path());
    const int fd = ::open(folder.constData(), O_TMPFILE | kOpenFlags, mode);
    if (fd >= 0) {
        ::fchmod(fd, mode);
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
            return fd;
        const int error = errno;
        ::close(fd);
        errno = error;
        if (error == EEXIST)
            return -1;
    }
#endif
    // Where the file system has no anonymous files: a short window remains.
    const int created = ::open(name.constData(), kOpenFlags | O_CREAT | O_EXCL, mode);
    if (created >= 0)
        ::fchmod(created, mode);
    return created;
}

// Not inherited by the programs that this run starts; never through a symbolic link
// planted under the lock's name.
int openLockFile(const QString& path, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    const int created = createNamedWithMode(name, mode);
    if (created >= 0)
        return created;
    return errno == EEXIST ? ::open(name.constData(), kOpenFlags) : -1;
}

ProgramLock::Outcome lockFile(const QString& path, qintptr& handle)
{
    const int fd = openLockFile(path, lockFileMode(QFileInfo(path).path()));
    if (fd < 0)
        return ProgramLock::Outcome::Failed;
    int locked;
    do
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? ProgramLock::Outcome::HeldElsewhere : ProgramLock::Outcome::Failed;
    }
    handle = fd;
    return ProgramLock::Outcome::Taken;
}

void unlockFile(qintptr handle)
{
    ::close(int(handle));
}

#endif

} // namespace

ProgramLock::ProgramLock(const QString& programDir, const QString& programName)
    : m_handle(kNoHandle), m_outcome(lockFile(lockFilePath(programDir, programName), m_handle))
{
}

ProgramLock::~ProgramLock()
{
    if (m_handle != kNoHandle)
        unlockFile(m_handle);
}

QString ProgramLock::canonicalFolder(const QString& programDir)
{
    const QString canonical = QFileInfo(programDir).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(programDir).absoluteFilePath()) : canonical;
}

QString ProgramLock::lockFilePath(const QString& programDir, const QString& programName)
{
    return QDir::toNativeSeparators(canonicalFolder(programDir) + u'/' + programName + QStringLiteral(".lock"));
}

QString LockFailedText(const QString& programDir)
{
    return QStringLiteral("Impossible de verrouiller le dossier du programme %1 : vérifiez qu'il existe et que "
                          "vous pouvez y écrire.")
        .arg(QDir::toNativeSeparators(programDir));
}

} // namespace sauvnet
