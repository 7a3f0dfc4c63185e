#pragma once

#include <QString>

namespace sauvnet {

// The work files a run keeps in the program folder, and what the next start does about
// those of a run that was killed.

// The journal of a restore placing its files (ZipExtract).
QString RestoreJournalPath(const QString& programDir);

// Completes or undoes a restore that was killed while placing its files, and removes the
// work archive left by a killed transfer. Called once the run holds the program folder.
void CleanUpAfterKilledRun(const QString& programDir);

} // namespace sauvnet
