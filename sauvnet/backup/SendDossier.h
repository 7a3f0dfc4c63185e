#pragma once

class FtpSession;
struct BackupPorts;

// The "ENVOYER" action: packs the dossier folder into Temp.zip and makes it the dossier's
// backup on the server. The caller guards against re-entry; the view is busy from the
// compression to the end. True when the backup was replaced.
bool SendDossier(const BackupPorts& ports);

// Packs every file of the dossier folder into a fresh Temp.zip with the dossier's
// password. True when a non-empty, readable archive is ready to be sent.
bool CompressDossier(const BackupPorts& ports);

// Sends Temp.zip as the dossier's backup on the logged-in session.
bool UploadDossier(FtpSession& session, const BackupPorts& ports);
