// The next start's side of a staged extraction: what a killed run left is finished or
// undone from what its staging folder holds, whatever the number of files.
#include "store/zip/StagingFolder.h"
#include "store/zip/StagingJournal.h"
#include "store/zip/StagingPlaces.h"

#include "core/DurableFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace sauvnet {

namespace {

QStringList entriesOf(const QString& folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext())
        names.append(it.nextFileInfo().fileName());
    return names;
}

// Only ever a staging folder of ours is acted on, whatever the journal says: never what a
// link put at its name leads to.
bool ourStagingFolder(const QString& staging)
{
    return QFileInfo(staging).fileName().contains(QStringLiteral(".extraction-")) && RealFolder(staging);
}

// Every file still staged moves in; then each copy set aside goes only if the file that
// replaces it is in place, else it is put back.
ZipRecovery completeCommit(const StagingPlaces& places)
{
    ZipRecovery result{ZipRecovery::Outcome::Completed, places.destination, 0, 0, {}};
    QStringList moved;
    for (const QString& name : entriesOf(places.newFiles()))
        ++(places.placeOne(name, moved) ? result.placed : result.left); // a file not placed stays staged
    for (const QString& name : entriesOf(places.setAside())) {
        const QString copy = places.replaced(name);
        const bool replaced = !EntryPresent(places.staged(name)) && EntryPresent(places.target(name));
        if (replaced ? QFile::remove(copy) : !EntryPresent(places.target(name)) && MoveEntry(copy, places.target(name)))
            continue;
        ++result.left;
    }
    SyncFolder(places.destination);
    return result;
}

// Killed while staging: nothing had moved, so the destination is as it was; only a copy
// set aside, which cannot be there at that step, would keep the staging folder.
ZipRecovery undoStaging(const StagingPlaces& places)
{
    QDir(places.newFiles()).removeRecursively();
    return {ZipRecovery::Outcome::Undone, places.destination, 0, int(entriesOf(places.setAside()).size()), {}};
}

ZipRecovery damaged(const QString& journalPath)
{
    const QString kept = journalPath + QStringLiteral(".endommage");
    QFile::remove(kept);
    return {ZipRecovery::Outcome::Damaged, {}, 0, 0, QFile::rename(journalPath, kept) ? kept : journalPath};
}

} // namespace

ZipRecovery StagingFolder::recover(const QString& journalPath)
{
    const FoundJournal found = ReadStagingJournal(journalPath);
    if (!found.present)
        return {};
    if (!found.journal)
        return damaged(journalPath);
    const StagingJournal& journal = *found.journal;
    ZipRecovery result{ZipRecovery::Outcome::Undone, journal.places.destination, 0, 0, {}};
    if (ourStagingFolder(journal.places.staging)) {
        const bool committing = journal.step == StagingJournal::Step::Committing;
        result = committing ? completeCommit(journal.places) : undoStaging(journal.places);
        if (result.left == 0 && QDir(journal.places.staging).removeRecursively() && !committing)
            RemoveCreatedFolders(journal.places.destination, journal.firstCreated);
        else if (result.left > 0)
            result = {ZipRecovery::Outcome::Unfinished, result.destination, result.placed, result.left,
                      journal.places.staging};
    }
    QFile::remove(journalPath);
    return result;
}

} // namespace sauvnet
