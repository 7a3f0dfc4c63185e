/*
 * Works out permission bits for new files and folders from the process umask. The umask is read
 * from /proc/self/status; 077 is assumed when it cannot be read or parsed.
 */
#include "core/FileModes.h"

#include <QFile>
#include <sys/stat.h>

namespace sauvnet {

namespace {
constexpr mode_t kOwnerOnlyMask = 077;
}

mode_t CurrentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return kOwnerOnlyMask;
    // The "Umask:" line holds octal digits: "Umask:\t0022" gives 022.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("Umask:")) {
            bool ok = false;
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            return ok ? mode_t(mask & 0777) : kOwnerOnlyMask;
        }
    return kOwnerOnlyMask;
}

mode_t NewFileMode()
{
    // With umask 022 a new file gets 0644.
    return 0666 & ~CurrentUmask();
}

mode_t ReplacingFileMode(const QString& path)
{
    struct stat sb {};
    // lstat looks at the name itself, so only a regular file lends its mode; a symbolic link or a
    // missing file gets NewFileMode.
    if (::lstat(QFile::encodeName(path).constData(), &sb) == 0 && S_ISREG(sb.st_mode))
        return sb.st_mode & 0777;
    return NewFileMode();
}

mode_t FolderModeFor(mode_t widestFileModes)
{
    // Reading a file needs the right to pass through its folder, and listing it goes with that.
    const mode_t read = widestFileModes & 0044;
    // The owner always gets rwx. Each group or other read bit also grants execute on the folder.
    // With widest modes 0640 and umask 022, read is 0040 and read >> 2 is 0010, so 0700 | 0050
    // gives 0750; 0644 gives 0755.
    return 0700 | ((read | (read >> 2)) & ~CurrentUmask());
}

} // namespace sauvnet
