#pragma once

#include "transfer/RestoreChoice.h"

#include <QString>

namespace sauvnet {

struct WorkflowPorts;

// Extracts the chosen members of Temp.zip into the dossier folder once the archive's
// title matches the dossier's; all or nothing. Temp.zip is deleted on every path. True
// when the dossier folder received the members (what the design calls not UnzipFailed).
bool DecompressDossier(const WorkflowPorts& ports, const RestoreChoice& choice);

// False, with a box, when the title read from the archive's own title member differs
// from the dossier's (exact comparison).
bool CheckReceivedTitle(const WorkflowPorts& ports, const QString& title);

} // namespace sauvnet
