#pragma once

#include "core/ServerSettings.h"

#include <QString>
#include <functional>
#include <optional>

namespace sauvnet {

// The FTP password and the archive key stay off the command line, where every user of the
// machine reads them (ps, /proc/PID/cmdline): "-" as the value reads it from standard
// input, one line each, the password first; an option left out is asked on the terminal,
// without echo. A value given as it is still works, with a warning.
inline const QString kFromStandardInput = QStringLiteral("-");

// Fills settings.password and settings.zipKey from the values of --password and --zipkey
// (nullopt: the option was not given). warn receives, as soon as it is known, a warning
// for each secret given on the command line. Returns a usage error, or "" when both were
// read.
QString ReadSecrets(ServerSettings& settings, const std::optional<QString>& password,
                    const std::optional<QString>& zipKey, const std::function<void(const QString&)>& warn);

} // namespace sauvnet
