#pragma once

#include "store/zip/ZipArchive.h"
#include "transfer/ArchiveTransfer.h"

#include <functional>

namespace sauvnet {

class FtpSession;
struct WorkflowPorts;

class ArchivePacking;

// The "ENVOYER" action: rewrites the dossier's title file, packs the dossier folder into
// Temp.zip while already sending it, tests the archive with the restore's reader, and
// makes it the dossier's backup on the server once both succeeded. The window shows the
// compression, then the connection and the upload (PackingView.h). The caller guards
// against re-entry; the view is busy from the compression to the end. True when the
// backup was replaced.
bool SendDossier(const WorkflowPorts& ports);

// Sends Temp.zip, as it is packed, as the dossier's backup on the logged-in session; the
// backup is replaced only once the archive is whole and passed its test.
ArchiveUpload UploadDossier(FtpSession& session, const WorkflowPorts& ports, ArchivePacking& packing);

} // namespace sauvnet
