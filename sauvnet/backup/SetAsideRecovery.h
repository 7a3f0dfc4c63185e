#pragma once

#include "FtpSession.h"

#include <QDateTime>
#include <QString>
#include <optional>

class Prompter;
class RemoteFiles;

// What a replacement cut between its two renames, or a run killed during its upload,
// leaves beside a remote archive, and how later runs mend it.

// When remotePath is missing but a previous archive lies set aside beside it, puts the
// newest such copy back under remotePath. True when it did.
bool PutBackSetAside(RemoteFiles& remote, const QString& remotePath);

// Removes the hidden uploads of remotePath that dead runs left: those last written more
// than a day before now. A run still sending keeps writing its own, so it is never taken.
void RemoveStaleUploads(RemoteFiles& remote, const QString& remotePath, const QDateTime& now);

// The size and time of remotePath, after putting back a set-aside copy (and saying so)
// when the archive itself is missing; nullopt when there is none either way.
std::optional<RemoteFileInfo> LookUpArchive(FtpSession& session, Prompter& prompter, const QString& appTitle,
                                            const QString& remotePath);
