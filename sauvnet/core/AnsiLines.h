#pragma once

#include "core/RegularFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace sauvnet {

// Text files of the dossier and program folders: Windows-1252 lines.
// Reading ends a line at CR LF, CR or LF.
QStringList AnsiLines(const QByteArray& bytes);
// The lines of a regular file of at most maxBytes; any other, absent or unreadable file
// has no lines.
QStringList ReadAnsiLines(const QString& path, qint64 maxBytes = kShortTextFileCap);
// Writes each line followed by CR LF into a temporary file that then replaces the target,
// so that a crash never leaves a truncated file. False when the file cannot be written.
bool WriteAnsiLines(const QString& path, const QStringList& lines);

} // namespace sauvnet
