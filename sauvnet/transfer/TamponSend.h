#pragma once

#include "transfer/ArchiveTransfer.h"

#include <QString>
#include <functional>

namespace sauvnet {

class FtpSession;
struct WorkflowPorts;

// How a send of Tampon.dat ended.
enum class TamponSendResult {
    Sent,
    Missing,      // no Tampon.dat in the program folder
    Refused,      // the dossier's number or title cannot name a remote file
    NotArchived,  // the work archive could not be built, or failed its test; nothing replaced
    NotConnected, // no line, no session or no login; the status bar or a box said why
    UploadFailed, // the server kept its earlier archive, if any
};

// The send window closes after a send, except when the Tampon file was there but did not
// reach the server: it then stays open with the reason in view, for another try.
bool KeepsFormOpen(TamponSendResult result);

// "&Envoyer": Tampon.dat of the program folder, packed into Temp.zip with the dossier's
// password, becomes the dossier's Tampon archive in the destination's folder. The view is
// busy from the compression to the end; Temp.zip is removed on every path.
TamponSendResult SendTampon(const WorkflowPorts& ports);

// Packs Tampon.dat alone into a fresh Temp.zip. True when the archive holds it.
bool ZipTampon(const WorkflowPorts& ports);

// Sends Temp.zip as the Tampon archive on the logged-in session; an earlier archive of
// the same name is replaced only by a complete one.
ArchiveUpload UploadTampon(FtpSession& session, const WorkflowPorts& ports,
                           const std::function<bool()>& replaceAllowed);

} // namespace sauvnet
