#pragma once

#include <QString>

namespace sauvnet {

// Windows paths follow the rules of the dossier files exactly ("\", drive letters);
// POSIX is the counterpart used on hosts without drives. The program uses HostStyle().
enum class PathStyle { Windows, Posix };
PathStyle HostStyle();
QChar Separator(PathStyle style);

// Removes one final separator, then returns the text before the last one.
QString FolderPart(const QString& path, QChar separator);
// Joins a file name to a folder with exactly one separator.
QString JoinPath(const QString& folder, const QString& name, PathStyle style = HostStyle());
// Makes a dossier folder absolute relative to the program folder; the result ends with
// a separator.
QString NormaliseDossierPath(const QString& dossierPath, const QString& programDir, PathStyle style = HostStyle());

bool FileExists(const QString& path); // a regular, non-hidden file
void DeleteIfExists(const QString& path);

} // namespace sauvnet
