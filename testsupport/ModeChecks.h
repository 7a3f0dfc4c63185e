#pragma once

#include <QFile>
#include <QString>
#include <sys/stat.h>

namespace sauvnet {

// The process's umask for the life of the object; the one before comes back after it.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : m_before(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_before); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_before;
};

// The permission bits (setuid, setgid and sticky included) of what lies at path, a link
// itself rather than what it points to; -1 when nothing is there.
inline int ModeOf(const QString& path)
{
    struct stat sb {};
    return ::lstat(QFile::encodeName(path).constData(), &sb) == 0 ? int(sb.st_mode & 07777) : -1;
}

inline bool IsLink(const QString& path)
{
    struct stat sb {};
    return ::lstat(QFile::encodeName(path).constData(), &sb) == 0 && S_ISLNK(sb.st_mode);
}

inline bool SetMode(const QString& path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

} // namespace sauvnet
