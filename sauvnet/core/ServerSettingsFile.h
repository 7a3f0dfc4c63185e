#pragma once

#include "core/ServerSettings.h"

#include <QFileDevice>
#include <QString>

namespace sauvnet {

// Why the settings cannot be stored so that they read back as given, naming the option of
// the first value at fault (--server, --user, --password, --zipkey); "" when they can.
QString ServerSettingsProblem(const ServerSettings& settings);

// Sauvnet.cfg holds the password: a new file gets `mode` (its owner's alone unless told
// otherwise), an existing one keeps its own. False when it could not be written whole.
bool WriteServerSettings(const QString& path, const ServerSettings& settings,
                         QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner);

} // namespace sauvnet
