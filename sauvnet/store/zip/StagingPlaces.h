#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace sauvnet {

// Where each file of one extraction lies: staged in new/, the file it replaces in old/
// while it is replaced, and its place in the destination. Shared by the commit and by the
// recovery of a commit that was killed.
struct StagingPlaces {
    QString staging;
    QString destination;

    QString newFiles() const { return staging + QStringLiteral("/new"); }
    QString staged(const QString& name) const { return newFiles() + u'/' + name; }
    QString setAside() const { return staging + QStringLiteral("/old"); }
    QString replaced(const QString& name) const { return setAside() + u'/' + name; }
    QString target(const QString& name) const;

    // Moves one staged file to its place; the file it replaces steps aside first, so the
    // rename never overwrites and a failure can put it back (it is then named in moved).
    bool placeOne(const QString& name, QStringList& moved) const;
    // A destination made for this extraction and still empty is replaced by the folder of
    // new files in one rename (the kernel refuses it once anything lies there).
    bool placeAllAtOnce() const;
    // The placed files go back to new/ rather than away, so that a run killed during the
    // roll-back can still be completed by the recovery.
    void rollBack(const QStringList& placed, const QStringList& moved) const;

    // For tests: called once a replaced file has stepped aside, before the new one moves in.
    static inline void (*afterSettingAside)() = nullptr;
};

// rename() acts on a symbolic link itself, dangling or not, where QFile looks through it.
bool MoveEntry(const QString& from, const QString& to);
// Whether anything, a dangling link included, lies at path.
bool EntryPresent(const QString& path);
bool RealFolder(const QString& path);

// The destination and the folders above it made for the extraction, deepest first.
QStringList CreatedFolders(const QString& destination, const QString& firstCreated);
// rmdir only removes empty folders, so nothing the user put there meanwhile is lost.
void RemoveCreatedFolders(const QString& destination, const QString& firstCreated);

} // namespace sauvnet
