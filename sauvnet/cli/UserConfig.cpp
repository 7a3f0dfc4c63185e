/*
 * Builds per-user configuration paths: XDG_CONFIG_HOME when it is absolute, otherwise ~/.config,
 * with the recorded program-folder file and the systemd user unit folder beneath it.
 */
#include "cli/UserConfig.h"

#include <QDir>

namespace sauvnet {

QString UserConfigDir()
{
    const QString given = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!given.isEmpty() && QDir::isAbsolutePath(given))
        return QDir::cleanPath(given);
    return QDir::homePath() + QStringLiteral("/.config");
}

QString RecordedProgramDirFile()
{
    return UserConfigDir() + QStringLiteral("/sauvnet/programme");
}

QString UserUnitDir()
{
    return UserConfigDir() + QStringLiteral("/systemd/user");
}

} // namespace sauvnet
