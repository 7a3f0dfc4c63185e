#pragma once

namespace sauvnet {

struct WorkflowPorts;

// Fetches the dossier's backup into the work archive, reads it as a restore would (every
// member opened with the password and read to the end against its checksum, the title
// member against the dossier's title) and removes it again: the dossier is never touched.
// Says when the backup was made and how many files it holds. True only when a restore
// would succeed.
bool VerifyBackup(const WorkflowPorts& ports);

} // namespace sauvnet
