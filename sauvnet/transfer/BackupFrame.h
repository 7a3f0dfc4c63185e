#pragma once

#include "store/FtpSession.h"

#include <QString>
#include <functional>

namespace sauvnet {

struct WorkflowPorts;

// Runs on the open connection with the remote path of the dossier's backup in the
// current destination and the long text of its date (empty when there is no backup).
using BackupBody = std::function<void(FtpSession& session, const QString& path, const QString& dateText)>;

// The frame of the date and deletion actions: the names' check, the connection sequence,
// the lookup; the form keeps its idle layout. body does not run when the names are refused.
void WithBackupLookup(const WorkflowPorts& ports, const BackupBody& body);
// "Aucune sauvegarde présente sur Internet !"
void TellNoBackup(const WorkflowPorts& ports);

} // namespace sauvnet
