#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

// Extracted files wait in a folder beside the destination and move in only once every
// one of them is complete. Until commit() succeeds the destination is as it was: a
// destination folder created for the extraction is removed again, and the staging folder
// always goes when this object does.
class StagingFolder {
public:
    explicit StagingFolder(const QString& destination);
    ~StagingFolder();

    bool isValid() const { return m_valid; }
    QString stagedFile(const QString& name) const;
    qint64 bytesAvailable() const;
    // Moves the named staged files into the destination, replacing files of the same
    // name; on any failure puts back what it had moved and returns false.
    bool commit(const QStringList& names);

private:
    QString m_destination;
    QString m_firstCreated;   // topmost folder made for the destination, or empty
    std::optional<QTemporaryDir> m_dir;
    bool m_valid = false;
    bool m_committed = false;

    QString staged(const QString& name) const;
    QString replaced(const QString& name) const;
    QString target(const QString& name) const;
    bool placeOne(const QString& name, QStringList& moved) const;
    void rollBack(const QStringList& placed, const QStringList& moved) const;
    void removeCreatedFolders() const;
};
