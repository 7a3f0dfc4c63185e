#pragma once

#include "store/RemoteEntry.h"

#include <QList>
#include <QString>
#include <optional>

namespace sauvnet {

struct RunState;

// Where things lie on the server: <cwd>/BilvaronBAK/<aga>/<num>-<title>[-tp].zip, with
// <cwd> the login directory from GetFtpCurrentDir ("" for the root). Titles pass
// unchanged; they travel as Windows-1252 bytes. A number, title or code that fails
// IsRemoteNamePart gives "", which fails every request: whatever let it through, it never
// names a file outside the AGA folder.
QString AgaFolderPath(const QString& cwd, const QString& aga);
QString BackupArchivePath(const QString& cwd, const QString& aga, const QString& num, const QString& title);
QString TamponArchivePath(const QString& cwd, const QString& aga, const QString& num, const QString& title);
// The same from the run's AgaDest, DossierNum and DossierTitle.
QString BackupArchivePath(const QString& cwd, const RunState& state);
QString TamponArchivePath(const QString& cwd, const RunState& state);
// Listing patterns: "<AGA folder>/*.*" and "<AGA folder>/*-tp.zip".
QString BackupListingPattern(const QString& cwd, const QString& aga);
QString TamponListingPattern(const QString& cwd, const QString& aga);

// A listed archive taken apart.
struct ListedDossier {
    QString number; // "P00123"
    QString title;
    qint64 size = 0;
    QDateTime lastWrite; // UTC
};
// The keep/skip rules of the two lists: files only, names beginning with "S" or "P";
// the backup list also skips "...-tp.zip". nullopt for a skipped entry.
std::optional<ListedDossier> BackupListEntry(const RemoteEntry& entry);
std::optional<ListedDossier> TamponListEntry(const RemoteEntry& entry);

// Size in Ko as the lists show it: size div 1024, at least 1 for a non-empty file.
qint64 RemoteSizeKo(qint64 size);
// "1 536 Ko": the Ko count grouped by the user's locale.
QString RemoteSizeKoText(qint64 size);

} // namespace sauvnet
