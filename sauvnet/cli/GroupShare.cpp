/*
 * Shares a folder with a group through POSIX calls. The group is looked up by name, and the folder
 * is given to it with the owner kept, then set to setgid plus rwx for owner and group. Each
 * regular file at the top of the folder owned by the effective user is then given to the group
 * with group read and write added. Failures carry the errno text.
 */
#include "cli/GroupShare.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sauvnet {

namespace {

// Octal 2770: setgid, rwx for owner and group, nothing for others.
constexpr mode_t kSharedFolderMode = S_ISGID | S_IRWXU | S_IRWXG;

QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool giveFile(const QByteArray& path, gid_t gid)
{
    struct stat st {};
    // lstat does not follow links, so symlinks, non-regular entries and files of other owners are
    // skipped, each counting as success.
    if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return true; // another member's file is theirs to share
    // uid -1 keeps the owner; the existing mode bits are kept and group read and write are added.
    return ::chown(path.constData(), static_cast<uid_t>(-1), gid) == 0
           && ::chmod(path.constData(), (st.st_mode & 07777) | S_IRGRP | S_IWGRP) == 0;
}

} // namespace

bool IsGroup(const QString& group)
{
    return ::getgrnam(group.toLocal8Bit().constData()) != nullptr;
}

QString ShareWithGroup(const QString& folder, const QString& group)
{
    const struct group* entry = ::getgrnam(group.toLocal8Bit().constData());
    if (!entry)
        return UnknownGroupText(group);
    const gid_t gid = entry->gr_gid;
    const QByteArray path = QFile::encodeName(folder);
    if (::chown(path.constData(), static_cast<uid_t>(-1), gid) != 0
        || ::chmod(path.constData(), kSharedFolderMode) != 0)
        return QStringLiteral("Impossible de donner le dossier %1 au groupe %2 : %3 (il faut en être le propriétaire "
                              "et membre du groupe).")
            .arg(folder, group, systemReason());
    // Only the folder's top level is walked, with hidden files included; subfolders are not
    // entered.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (!giveFile(QFile::encodeName(QDir(folder).filePath(name)), gid))
            return QStringLiteral("Impossible de donner le fichier %1 au groupe %2 : %3.")
                .arg(QDir(folder).filePath(name), group, systemReason());
    return {};
}

} // namespace sauvnet
