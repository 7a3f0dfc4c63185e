/*
 * Restores archives that an interrupted upload set aside under an "ancien" name, and removes old
 * abandoned uploads. PutBackSetAsides updates a listing the caller already holds, and
 * PutBackSetAside lists one folder for one archive. LookUpArchive and FindArchives run these
 * before reporting, so an archive left aside by a killed run shows up again under its own name.
 */
#include "transfer/SetAsideRecovery.h"

#include "core/Ports.h"
#include "core/RemoteNameRules.h"
#include "store/RemoteLookup.h"
#include "transfer/RemoteReplace.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace sauvnet {

namespace {

// Uploads last written more than a day before now are removed; younger ones are kept, since their
// run may still be sending.
constexpr qint64 kStaleSeconds = 24 * 3600;

struct RemoteName {
    QString folder;
    QString name;
};

RemoteName split(const QString& remotePath)
{
    const qsizetype slash = remotePath.lastIndexOf(QLatin1Char('/'));
    // With no slash, or with only a leading one as in "/P.zip", the folder is empty and the name
    // is what follows.
    return {remotePath.left(qMax<qsizetype>(slash, 0)), remotePath.mid(slash + 1)};
}

QString pathIn(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + name;
}

// The archive a set-aside copy belongs to ("" for any other entry): every archive name
// ends in ".zip". The name comes from the server: one that would leave the folder is no
// set-aside copy of ours.
QString setAsideArchive(const RemoteEntry& entry)
{
    // Most entries are plain archives: told apart before the pattern runs.
    if (entry.isDir || !entry.name.startsWith(u'~') || !entry.name.endsWith(QLatin1String(".ancien")))
        return {};
    // "~P1.zip.tag.ancien" gives "P1.zip"; the tag is optional, so untagged names from earlier
    // versions also match.
    static const QRegularExpression aside(QStringLiteral("^~(.+\\.zip)\\.(?:[A-Za-z0-9-]+\\.)?ancien$"));
    const QRegularExpressionMatch match = aside.match(entry.name);
    if (!match.hasMatch() || !IsRemoteNamePart(match.captured(1)))
        return {};
    return match.captured(1);
}

} // namespace

void PutBackSetAsides(RemoteFiles& remote, const QString& folder, QList<RemoteEntry>& entries)
{
    QList<RemoteEntry*> asides;
    // Pointers into entries, so each copy that is put back is also renamed in the caller's list.
    for (RemoteEntry& entry : entries)
        if (!setAsideArchive(entry).isEmpty())
            asides.append(&entry);
    if (asides.isEmpty())
        return;
    // Every listed name is collected, so a copy is never renamed over an archive that is already
    // there.
    QSet<QString> present;
    for (const RemoteEntry& entry : entries)
        present.insert(entry.name);
    // Newest first: it is the one put back when a backup was set aside more than once.
    std::sort(asides.begin(), asides.end(),
              [](const RemoteEntry* a, const RemoteEntry* b) { return a->lastWrite > b->lastWrite; });
    for (RemoteEntry* entry : asides) {
        const QString archive = setAsideArchive(*entry);
        // An older copy of an archive just put back finds its name present and stays aside.
        if (present.contains(archive) || !remote.rename(pathIn(folder, entry->name), pathIn(folder, archive)))
            continue;
        present.insert(archive);
        entry->name = archive;
    }
}

bool PutBackSetAside(RemoteFiles& remote, const QString& remotePath)
{
    const RemoteName where = split(remotePath);
    // A failed listing counts as an empty folder, so nothing is put back.
    QList<RemoteEntry> entries = remote.list(where.folder).value_or(QList<RemoteEntry>{});
    const auto named = [&where](const RemoteEntry& e) { return e.name == where.name; };
    // If the archive is already present, nothing is put back and the result is false.
    if (std::any_of(entries.begin(), entries.end(), named))
        return false;
    PutBackSetAsides(remote, where.folder, entries);
    return std::any_of(entries.begin(), entries.end(), named);
}

void RemoveStaleUploads(RemoteFiles& remote, const QString& remotePath, const QDateTime& now)
{
    const RemoteName where = split(remotePath);
    for (const RemoteEntry& entry : remote.list(where.folder).value_or(QList<RemoteEntry>{}))
        if (!entry.isDir && HiddenNameOf(entry.name, where.name) == HiddenName::Uploading && entry.lastWrite.isValid()
            && entry.lastWrite.secsTo(now) > kStaleSeconds)
            remote.remove(pathIn(where.folder, entry.name));
}

std::optional<RemoteFileInfo> LookUpArchive(FtpSession& session, Prompter& prompter, const QString& appTitle,
                                            const QString& remotePath)
{
    if (auto info = session.fileInfo(remotePath))
        return info;
    FtpRemoteFiles remote(session);
    if (!PutBackSetAside(remote, remotePath))
        return std::nullopt;
    prompter.inform(
        QStringLiteral("Le fichier ") + split(remotePath).name
            + QStringLiteral(", laissé de côté par un envoi interrompu, a été remis en place sur Internet."),
        appTitle, Prompter::Icon::Information);
    // The archive is looked up again after the put-back to get the size and date of the file now
    // in place.
    return session.fileInfo(remotePath);
}

std::optional<QList<RemoteEntry>> FindArchives(FtpSession& session, const QString& pattern)
{
    FtpRemoteFiles remote(session);
    return FindRemoteFiles(session, pattern, [&remote](const QString& folder, QList<RemoteEntry>& entries) {
        PutBackSetAsides(remote, folder, entries);
    });
}

} // namespace sauvnet
