#pragma once

#include "core/ServerSettings.h"

#include <QString>

namespace sauvnet {

struct ParsedCommand;

// Checks of a whole command line, once each option passed its own: "" when it can run,
// else the usage error.

// installer: the server settings must read back as given.
QString CheckInstallOptions(const ParsedCommand& command);
ServerSettings InstallSettings(const ParsedCommand& command);

// planifier: one of --liste, --retirer or a run to schedule, and no control character in
// a value that a unit file or a crontab line will hold.
QString CheckScheduleOptions(const ParsedCommand& command);

} // namespace sauvnet
