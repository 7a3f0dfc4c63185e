#pragma once

#include "store/zip/ZipArchive.h"
#include "transfer/ArchiveTransfer.h"

#include <functional>

namespace sauvnet {

class FtpSession;
struct WorkflowPorts;

// The "ENVOYER" action: rewrites the dossier's title file, packs the dossier folder into
// Temp.zip, tests the archive with the restore's reader while sending it, and makes it the
// dossier's backup on the server once both succeeded. The caller guards against re-entry; the view is busy from the
// compression to the end. True when the backup was replaced.
bool SendDossier(const WorkflowPorts& ports);

// Packs every file of the dossier folder into a fresh Temp.zip with the dossier's
// password. Ok when a non-empty, readable archive is ready to be sent; UnsafeNames with
// the files that no restore could bring back.
ZipAddResult CompressDossier(const WorkflowPorts& ports);

// Sends Temp.zip as the dossier's backup on the logged-in session; the backup is replaced
// only once replaceAllowed agrees.
ArchiveUpload UploadDossier(FtpSession& session, const WorkflowPorts& ports,
                            const std::function<bool()>& replaceAllowed);

} // namespace sauvnet
