#pragma once

#include <QString>
#include <QStringList>

// Text files of the dossier and program folders: Windows-1252 lines.
// Reading ends a line at CR LF, CR or LF; an absent or unreadable file has no lines.
QStringList ReadAnsiLines(const QString& path);
QStringList SplitAnsiLines(const QByteArray& bytes);
// Writes each line followed by CR LF into a temporary file that then replaces the target,
// so that a crash never leaves a truncated file. False when the file cannot be written.
bool WriteAnsiLines(const QString& path, const QStringList& lines);
