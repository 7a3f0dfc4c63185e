/*
 * Repairs what an interrupted replacement leaves beside a remote archive. PutBackSetAside renames
 * the newest set-aside copy back to the archive's name. RemoveStaleUploads deletes hidden uploads
 * older than a day. LookUpArchive asks the server for the archive and, only if it is missing,
 * tries the put-back and says so. split and pathIn turn a path into folder and name and back;
 * hiddenBeside lists the folder and keeps one kind of hidden name.
 */
#include "SetAsideRecovery.h"

#include "Ports.h"
#include "RemoteReplace.h"

namespace {

// 86,400 seconds, one day.
constexpr qint64 kStaleSeconds = 24 * 3600;

struct RemoteName {
    QString folder;
    QString name;
};

RemoteName split(const QString& remotePath)
{
    const qsizetype slash = remotePath.lastIndexOf(QLatin1Char('/'));
    // "/AGA44/S00003-X.zip" gives folder "/AGA44" and name "S00003-X.zip". A path without a slash
    // gives an empty folder.
    return {remotePath.left(qMax<qsizetype>(slash, 0)), remotePath.mid(slash + 1)};
}

QString pathIn(const RemoteName& where, const QString& name)
{
    return where.folder + QLatin1Char('/') + name;
}

QList<RemoteEntry> hiddenBeside(RemoteFiles& remote, const RemoteName& where, HiddenName kind)
{
    QList<RemoteEntry> found;
    // A failed listing counts as an empty folder, so nothing is put back or removed.
    for (const RemoteEntry& entry : remote.list(where.folder).value_or(QList<RemoteEntry>{}))
        if (!entry.isDir && HiddenNameOf(entry.name, where.name) == kind)
            found.append(entry);
    return found;
}

} // namespace

bool PutBackSetAside(RemoteFiles& remote, const QString& remotePath)
{
    const RemoteName where = split(remotePath);
    const QList<RemoteEntry> asides = hiddenBeside(remote, where, HiddenName::SetAside);
    if (asides.isEmpty())
        return false;
    // The latest lastWrite wins; on a tie the first one listed stays.
    const RemoteEntry* newest = &asides.first();
    for (const RemoteEntry& entry : asides)
        if (entry.lastWrite > newest->lastWrite)
            newest = &entry;
    return remote.rename(pathIn(where, newest->name), remotePath);
}

void RemoveStaleUploads(RemoteFiles& remote, const QString& remotePath, const QDateTime& now)
{
    const RemoteName where = split(remotePath);
    for (const RemoteEntry& entry : hiddenBeside(remote, where, HiddenName::Uploading))
        if (entry.lastWrite.isValid() && entry.lastWrite.secsTo(now) > kStaleSeconds)
            remote.remove(pathIn(where, entry.name));
}

std::optional<RemoteFileInfo> LookUpArchive(FtpSession& session, Prompter& prompter, const QString& appTitle,
                                            const QString& remotePath)
{
    // The usual case: the archive exists and no listing is needed.
    if (auto info = session.fileInfo(remotePath))
        return info;
    FtpRemoteFiles remote(session);
    if (!PutBackSetAside(remote, remotePath))
        return std::nullopt;
    prompter.inform(QStringLiteral("Le fichier ") + split(remotePath).name
                        + QStringLiteral(", laissé de côté par un envoi interrompu, a été remis en place sur Internet."),
                    appTitle, Prompter::Icon::Information);
    // Asked again after the rename, so the caller gets the restored file's own size and time.
    return session.fileInfo(remotePath);
}
