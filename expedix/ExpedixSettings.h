#pragma once

#include "expedix/TransferChecks.h"

#include <QString>

namespace sauvnet {

// Expedix.ini in the program folder, section "General".
QString ExpedixIniPath(const QString& programDir);
// Missing file or keys read as empty fields; values shown as stored.
ExpedixFields LoadExpedixSettings(const QString& iniPath);
// Each field trimmed; an empty one removes its key.
void SaveExpedixSettings(const QString& iniPath, const ExpedixFields& fields);

} // namespace sauvnet
