#include "transfer/RunStart.h"

#include "core/Paths.h"
#include "core/RunState.h"
#include "core/ServerSettings.h"
#include "store/zip/ZipArchive.h"
#include "transfer/RecoveryText.h"

#include <QDir>
#include <QFileInfo>

namespace sauvnet {

namespace {

// A packing killed midway leaves its archive under the temporary name it is written to,
// "Temp.zip" and six random characters: a copy of a whole dossier, removed like Temp.zip.
void removePartialArchives(const QString& workArchive)
{
    const QFileInfo archive(workArchive);
    const QString prefix = archive.fileName() + QLatin1Char('.');
    for (const QString& name : archive.dir().entryList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden))
        QFile::remove(archive.dir().filePath(name));
}

} // namespace

QString StartRun(RunState& state, const std::function<void(const QString& line)>& tell)
{
    const ProgramFiles files = state.files();
    if (const QString recovered = RecoveryText(ZipRecoverExtraction(files.restoreJournal())); !recovered.isEmpty())
        tell(recovered);
    DeleteIfExists(files.workArchive());
    removePartialArchives(files.workArchive());
    return ReadServerSettings(state);
}

} // namespace sauvnet
