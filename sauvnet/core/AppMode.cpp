/*
 * Turns the job file's mode number into an AppMode and builds the French window title and the
 * version text from it. It also answers a lone --version argument on standard output.
 */
#include "core/AppMode.h"

#include <cstdio>
#include <cstring>

namespace sauvnet {

AppMode ModeFromJob(long long jobMode)
{
    switch (jobMode) {
    case 1: return AppMode::Send;
    case 2: return AppMode::Receive;
    default: return AppMode::Backup;
    }
}

QString ModeTitlePrefix(AppMode mode)
{
    switch (mode) {
    case AppMode::Send: return QStringLiteral("Envoi Bilvaron sur Internet");
    case AppMode::Receive: return QStringLiteral("Réception Bilvaron sur Internet");
    case AppMode::Backup: break;
    }
    return QStringLiteral("Sauvegarde Bilvaron sur Internet");
}

QString VersionText(int major, int minor)
{
    // Prefixing '0' and keeping the last two characters pads the minor number: 2 and 8 give
    // "2.08", 2 and 12 give "2.12".
    return QString::number(major) + QLatin1Char('.') + (QLatin1Char('0') + QString::number(minor)).right(2);
}

QString MakeAppTitle(AppMode mode)
{
    return ModeTitlePrefix(mode) + QStringLiteral(" - Version ") + VersionText();
}

bool PrintVersionIfAsked(int argc, char** argv, const char* program)
{
    // Any other argument list, including --version followed by more arguments, returns false and
    // leaves printing to the caller.
    if (argc != 2 || std::strcmp(argv[1], "--version") != 0)
        return false;
    std::printf("%s %s\n", program, qPrintable(VersionText()));
    return true;
}

} // namespace sauvnet
