/*
 * Writes and reads the journal as five newline-ended lines: the step, the staging folder, the
 * destination, the topmost created folder, then the end mark. A read acts only on that exact
 * shape, so a truncated or altered file counts as present but damaged and is never acted on.
 */
#include "store/zip/StagingJournal.h"

#include "core/DurableFile.h"
#include "core/PrivateFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace sauvnet {

namespace {

const QString kStaging = QStringLiteral("staging");
const QString kCommitting = QStringLiteral("commit");
const QString kEnd = QStringLiteral("fin");
// Counts the lines up to the last newline. Splitting on that newline gives one more piece, which
// is empty.
constexpr int kLines = 5;

} // namespace

bool StagingJournal::write(const QString& path) const
{
    const QStringList lines = {step == Step::Committing ? kCommitting : kStaging, places.staging, places.destination,
                               firstCreated, kEnd};
    // It names the dossier's folder: no wider than the log.
    return WriteFileDurably(path, (lines.join(u'\n') + u'\n').toUtf8(),
                            PrivateFileMode(QFileInfo(path).absolutePath()));
}

FoundJournal ReadStagingJournal(const QString& path)
{
    QFile file(path);
    // A journal that cannot be opened counts as absent, and nothing is recovered from it.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // The line for the first created folder may be empty, meaning no folder was made. The staging
    // line may not be empty. Any other step word, or a missing end mark, makes the journal
    // damaged.
    const bool whole = lines.size() == kLines + 1 && lines[kLines - 1] == kEnd && lines[kLines].isEmpty()
                       && (lines[0] == kStaging || lines[0] == kCommitting) && !lines[1].isEmpty();
    if (!whole)
        return {true, std::nullopt};
    using Step = StagingJournal::Step;
    const Step step = lines[0] == kCommitting ? Step::Committing : Step::Staging;
    return {true, StagingJournal{step, {lines[1], lines[2]}, lines[3]}};
}

} // namespace sauvnet
