#pragma once

#include "transfer/RestoreChoice.h"

#include <QString>

namespace sauvnet {

class FtpSession;
struct WorkflowPorts;

// The "RECEVOIR" action: after two confirmations, fetches the dossier's backup and
// extracts the chosen part of it into the dossier folder. The caller guards against
// re-entry; the view is busy for the whole action. True when the dossier was restored.
bool ReceiveDossier(const WorkflowPorts& ports, const RestoreChoice& choice);

// The text under both confirmations: number and title, type (and year), backup date.
QString RestoreDetails(const QString& num, const QString& title, const RestoreChoice& choice, const QString& dateText);

// Fetches the backup (total bytes as listed) into Temp.zip, then DecompressDossier.
bool DownloadDossier(FtpSession& session, const WorkflowPorts& ports, const RestoreChoice& choice,
                     const QString& remotePath, qint64 total);

} // namespace sauvnet
