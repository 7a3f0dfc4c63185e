/*
 * Opens and narrows the program folder's private files. On Unix this goes through POSIX calls,
 * choosing owner-only or owner-and-group read and write from whether the file's folder is setgid
 * and group-writable; elsewhere files are opened by QFile with no mode change. Each Unix open
 * refuses a symbolic link as last component, and narrowOpened rejects anything but a regular file.
 * New files thus get the mode exactly, and existing ones only lose bits.
 */
#include "core/PrivateFile.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace sauvnet {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kGroupToo = kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::WriteGroup;

#ifdef Q_OS_UNIX

bool isGroupFolder(const QString& folder)
{
    struct stat st {};
    // Both bits are needed: a setgid folder the group cannot write, or a group-writable one
    // without setgid, gives owner-only files.
    return ::stat(QFile::encodeName(folder).constData(), &st) == 0 && (st.st_mode & S_ISGID) != 0
           && (st.st_mode & S_IWGRP) != 0;
}

mode_t privateMode(const QString& path)
{
    return isGroupFolder(QFileInfo(path).absolutePath()) ? S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP : S_IRUSR | S_IWUSR;
}

// O_NONBLOCK keeps an open from waiting on a FIFO put under the name; narrowOpened then rejects
// it.
constexpr int kNoFollow = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;

// A file that another member owns keeps its mode: fchmod fails, and that is fine.
int narrowOpened(int fd, mode_t mode)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    // Keeps only the bits mode allows: a 0644 file under mode 0600 has 044 extra and becomes 0600;
    // a 0400 file stays 0400.
    if ((st.st_mode & 07777 & ~mode) != 0)
        ::fchmod(fd, st.st_mode & mode);
    return fd;
}

int openForAppend(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const mode_t mode = privateMode(path);
    // O_EXCL tells a file just created, which gets the mode outright, from one already there,
    // which is only narrowed.
    const int created = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | kNoFollow, mode);
    if (created >= 0) {
        ::fchmod(created, mode); // the umask may have taken the group's bits
        return created;
    }
    // Any failure but an existing name gives up; on EEXIST the file is reopened without creation.
    if (errno != EEXIST)
        return -1;
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | kNoFollow);
    return fd < 0 ? -1 : narrowOpened(fd, mode);
}

#endif

} // namespace

QFileDevice::Permissions PrivateFileMode(const QString& folder)
{
#ifdef Q_OS_UNIX
    return isGroupFolder(folder) ? kGroupToo : kOwnerOnly;
#else
    Q_UNUSED(folder);
    return kOwnerOnly;
#endif
}

bool OpenPrivateForAppend(QFile& file, const QString& path)
{
#ifdef Q_OS_UNIX
    const int fd = openForAppend(path);
    if (fd < 0)
        return false;
    // On success QFile owns the descriptor and closes it; otherwise it is closed here.
    if (file.open(fd, QIODevice::Append, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    return false;
#else
    file.setFileName(path);
    return file.open(QIODevice::Append | QIODevice::Text);
#endif
}

void NarrowPrivateFile(const QString& path)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | kNoFollow);
    // narrowOpened closes the descriptor itself when it fails, so it is closed here only on
    // success; a missing file or a link is left untouched.
    if (fd >= 0 && narrowOpened(fd, privateMode(path)) >= 0)
        ::close(fd);
#else
    Q_UNUSED(path);
#endif
}

} // namespace sauvnet
