#pragma once

#include <QString>
#include <QStringList>

namespace sauvnet {

struct RunState;

// The job file Sauvnet.tmp in the program folder.
QString JobFilePath(const QString& programDir);
// Line 1 as a whole number; -1 when there is no job file.
long long ReadJobMode(const QString& programDir);
// Lines 1..count, missing lines empty; lines end at CR or CR LF; Windows-1252.
QStringList ReadJobLines(const QString& programDir, int count);
void DeleteJobFile(const QString& programDir);
// Lines 2, 3 and 4 of the program folder's job file into DossierPath, DossierNum and
// DossierTitle of the run.
void ReadJobDetails(RunState& state);
// Writes the lines in Windows-1252 with CR LF after each (Expedix's job file).
bool WriteJobFile(const QString& programDir, const QStringList& lines);

} // namespace sauvnet
