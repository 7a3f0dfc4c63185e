#pragma once

#include "store/zip/ZipArchive.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

namespace sauvnet {

// Extracted files wait in a folder beside the destination and move in only once every
// one of them is complete. Until commit() succeeds the destination is as it was: a
// destination folder created for the extraction is removed again, and the staging folder
// always goes when this object does.
//
// With a journal (a file in the program folder), a run killed at any moment is mended by
// recover() at the next start: before the commit began, the staging folder goes and the
// destination stays as it was; once it began, the commit is completed.
//
// The staging folder, the files staged in it and the folders made for the destination are
// owner-only until the commit gives them their modes, before anything moves: a completed
// commit only renames. A symbolic link at a file's place in the destination is replaced,
// never followed.
class StagingFolder {
public:
    struct File {
        QString name;
        std::optional<quint32> mode; // the permission bits the archive records, if any
    };

    explicit StagingFolder(const QString& destination, const QString& journalPath = QString());
    ~StagingFolder();

    bool isValid() const { return m_valid; }
    QString stagedFile(const QString& name) const;
    qint64 bytesAvailable() const;
    // Gives the staged files their modes (PlacedFileMode) and syncs them (written unsynced) to
    // the disk, then moves them into the destination, replacing files of the same name; on
    // any failure puts back what it had moved and returns false.
    bool commit(const QList<File>& files);

    // Finishes or discards what the journal records (StagingRecovery.cpp).
    static ZipRecovery recover(const QString& journalPath);
    // For tests: called after each file moved into the destination (once when a new
    // destination received them all in one move), to stop there.
    static inline void (*afterEachMove)() = nullptr;

private:
    QString m_destination;
    QString m_firstCreated; // topmost folder made for the destination, or empty
    QString m_journal;
    std::optional<QTemporaryDir> m_dir;
    bool m_valid = false;
    bool m_committed = false;

    bool writeJournal(bool committing) const;
    bool giveModes(const QList<File>& files) const;
};

} // namespace sauvnet
