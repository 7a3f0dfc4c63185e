/*
 * Holds an exclusive, non-blocking lock on "<name>.lock" in the program folder for the object's
 * lifetime, so only one run per folder works at a time. The platform part opens or creates the
 * file and locks it, reporting Taken, HeldElsewhere or Failed. The handle is kept only when the
 * lock is taken, and closing it in the destructor releases the lock. lockFilePath goes through
 * canonicalFolder, so different spellings of one folder share one lock file.
 */
#include "ProgramLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN

constexpr qintptr kNoHandle = qintptr(-1);

ProgramLock::Outcome lockFile(const QString& path, qintptr& handle)
{
    // The share flags let every run open the file, so a second run gets as far as LockFileEx and
    // learns the lock is held instead of failing to open. OPEN_ALWAYS creates the file on first
    // use.
    const HANDLE h = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return ProgramLock::Outcome::Failed;
    OVERLAPPED at = {};
    // Locks one byte at offset zero, exclusively, and fails at once instead of waiting.
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        // Only ERROR_LOCK_VIOLATION means another process holds the lock; any other error is
        // reported as Failed.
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
// Readable by every account that uses the folder, so that each can take the lock;
// nobody writes into it.
constexpr mode_t kLockFileMode = 0644;

ProgramLock::Outcome lockFile(const QString& path, qintptr& handle)
{
    // Not inherited by the programs that this run starts; never through a symbolic link
    // planted under the lock's name.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY,
                          kLockFileMode);
    if (fd < 0)
        return ProgramLock::Outcome::Failed;
    int locked;
    // A flock interrupted by a signal is retried; any other result ends the loop.
    do
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // EWOULDBLOCK is the non-blocking refusal, meaning another descriptor holds the lock; any
        // other errno is Failed.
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

// lockFile writes the handle only on Taken, so otherwise it stays kNoHandle and the destructor
// closes nothing.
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
    // canonicalFilePath is empty for a folder that does not exist. The cleaned absolute path is
    // then used, so "prog/../prog" becomes "<working dir>/prog".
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
