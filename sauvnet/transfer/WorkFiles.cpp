/*
 * Names the restore journal in the program folder and, after a killed run, settles its extraction
 * and deletes the leftover Temp.zip.
 */
#include "transfer/WorkFiles.h"

#include "core/Paths.h"
#include "store/zip/ZipArchive.h"

namespace sauvnet {

QString RestoreJournalPath(const QString& programDir)
{
    return JoinPath(programDir, QStringLiteral("Restauration.journal"));
}

void CleanUpAfterKilledRun(const QString& programDir)
{
    ZipRecoverExtraction(RestoreJournalPath(programDir));
    DeleteIfExists(JoinPath(programDir, QStringLiteral("Temp.zip")));
}

} // namespace sauvnet
