#pragma once

#include <QString>

namespace sauvnet {

// Profile-string files with the Windows rules: section and key names compared without
// regard to case, every other line kept as it was, Windows-1252 on disk. Writes replace
// the file atomically. A file that is not a regular one, or larger than kIniFileCap,
// reads as empty and is left as it is by writes.
//   ReadIni: the value, or "" when absent. An empty key returns the section's key names
//   joined by '\0'.
//   WriteIni: empty section -> nothing (flush); empty key -> removes the section; empty
//   value -> removes the key; otherwise sets it (creating section and file as needed).
QString ReadIni(const QString& iniPath, const QString& section, const QString& key);
void WriteIni(const QString& iniPath, const QString& section, const QString& key, const QString& value);

} // namespace sauvnet
