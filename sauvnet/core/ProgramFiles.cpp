/*
 * Names each fixed file of the program folder by joining it to dir with the host's separator;
 * nothing is checked on disk, so a path may not exist yet.
 */
#include "core/ProgramFiles.h"

#include "core/Paths.h"

namespace sauvnet {

QString ProgramFiles::settings() const
{
    return JoinPath(dir, QStringLiteral("Sauvnet.ini"));
}

QString ProgramFiles::serverSettings() const
{
    return JoinPath(dir, QStringLiteral("Sauvnet.cfg"));
}

QString ProgramFiles::workArchive() const
{
    return JoinPath(dir, QStringLiteral("Temp.zip"));
}

QString ProgramFiles::tampon() const
{
    return JoinPath(dir, kTamponName);
}

QString ProgramFiles::restoreJournal() const
{
    return JoinPath(dir, QStringLiteral("Restauration.journal"));
}

} // namespace sauvnet
