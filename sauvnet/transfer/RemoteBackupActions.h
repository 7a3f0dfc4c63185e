#pragma once

#include "transfer/BackupFrame.h"

namespace sauvnet {

// "Date de la Sauvegarde ": tells when the dossier's backup in the current destination
// was made. True when the date was shown.
bool ShowLastBackupDate(const WorkflowPorts& ports);
// "Supprimer la Sauvegarde": deletes that backup after two confirmations, the second
// with Cancel as its default. True when the server deleted it.
bool DeleteBackup(const WorkflowPorts& ports);

} // namespace sauvnet
