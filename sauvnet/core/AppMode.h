#pragma once

#include <QString>

namespace sauvnet {

inline constexpr int kVersionMajor = 2;
inline constexpr int kVersionMinor = 8;

enum class AppMode { Backup, Send, Receive };

// Job-file line 1: 1 = send, 2 = receive, anything else (or no file) = backup.
AppMode ModeFromJob(long long jobMode);
QString ModeTitlePrefix(AppMode mode);
// "2.08": the minor number as its last two digits.
QString VersionText(int major = kVersionMajor, int minor = kVersionMinor);
// "<mode caption> - Version 2.08"
QString MakeAppTitle(AppMode mode);
// The standard --version: when it is the only argument, prints "<program> 2.08" on
// standard output and returns true, before any window or display is asked for.
bool PrintVersionIfAsked(int argc, char** argv, const char* program);

} // namespace sauvnet
