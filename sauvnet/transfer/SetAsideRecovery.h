#pragma once

#include "store/FtpSession.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace sauvnet {

class Prompter;
class RemoteFiles;

// What a replacement cut between its two renames, or a run killed during its upload,
// leaves beside a remote archive, and how later runs mend it.

// For every archive of folder that entries (its listing) lack but a set-aside copy of
// which they hold, puts the newest such copy back under the archive's name, on the
// server and in entries.
void PutBackSetAsides(RemoteFiles& remote, const QString& folder, QList<RemoteEntry>& entries);
// PutBackSetAsides for one archive. True when remotePath was missing and is back.
bool PutBackSetAside(RemoteFiles& remote, const QString& remotePath);

// Removes the hidden uploads of remotePath that dead runs left: those last written more
// than a day before now. A run still sending keeps writing its own, so it is never taken.
void RemoveStaleUploads(RemoteFiles& remote, const QString& remotePath, const QDateTime& now);

// FindRemoteFiles (RemoteLookup.h) after PutBackSetAsides: what the remote lists read.
std::optional<QList<RemoteEntry>> FindArchives(FtpSession& session, const QString& pattern);

// The size and time of remotePath, after putting back a set-aside copy (and saying so)
// when the archive itself is missing; nullopt when there is none either way.
std::optional<RemoteFileInfo> LookUpArchive(FtpSession& session, Prompter& prompter, const QString& appTitle,
                                            const QString& remotePath);

} // namespace sauvnet
