/*
 * Reads permission bits, holds the umask at 022 for a scope, and gives a folder setgid with full
 * rights for owner and group.
 */
#include "testsupport/FileModes.h"

#include <QFile>

#include <sys/stat.h>

namespace sauvnet {

int ModeOf(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

// umask returns the previous mask, which the destructor puts back.
CommonUmask::CommonUmask() : m_old(::umask(022)) {}

CommonUmask::~CommonUmask()
{
    ::umask(m_old);
}

bool MakeGroupFolder(const QString& folder)
{
    return ::chmod(QFile::encodeName(folder).constData(), S_ISGID | S_IRWXU | S_IRWXG) == 0;
}

} // namespace sauvnet
