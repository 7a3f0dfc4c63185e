/*
 * Replaces a remote archive with an uploaded copy so that the final name never ends up empty or
 * half written. It also builds and recognises the hidden names this uses. FtpRemoteFiles forwards
 * each operation to the FtpSession. A hidden name is "~", the archive's file name, the run's tag,
 * and a kind: "envoi" for an upload, "ancien" for a set-aside archive.
 */
#include "transfer/RemoteReplace.h"

#include "store/FtpSession.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>

namespace sauvnet {

namespace {

const QString kUploading = QStringLiteral("envoi");
const QString kSetAside = QStringLiteral("ancien");

QString withPrefix(const QString& remotePath, const QString& tag, const QString& kind)
{
    if (remotePath.isEmpty()) // a refused name stays refused, not a hidden name at the root
        return {};
    // With no slash, lastIndexOf gives -1, so left(0) is empty and mid(0) is the whole name:
    // "A.zip" with tag "t" becomes "~A.zip.t.envoi".
    const qsizetype slash = remotePath.lastIndexOf(QLatin1Char('/'));
    return remotePath.left(slash + 1) + QLatin1Char('~') + remotePath.mid(slash + 1) + QLatin1Char('.') + tag
           + QLatin1Char('.') + kind;
}

Replacement giveUp(RemoteFiles& remote, const QString& uploaded)
{
    // The result of the removal is ignored; the caller learns only that the replacement failed.
    remote.remove(uploaded);
    return Replacement::Failed;
}

// Neither the upload nor the previous archive could be renamed, and the upload is there.
Replacement renamingRefused(RemoteFiles& remote, const QString& uploaded)
{
    return remote.exists(uploaded) ? Replacement::RenamingRefused : giveUp(remote, uploaded);
}

} // namespace

bool FtpRemoteFiles::exists(const QString& path)
{
    return m_session.fileInfo(path).has_value();
}
bool FtpRemoteFiles::rename(const QString& from, const QString& to)
{
    return m_session.rename(from, to);
}
bool FtpRemoteFiles::remove(const QString& path)
{
    return m_session.remove(path);
}
std::optional<QList<RemoteEntry>> FtpRemoteFiles::list(const QString& folder)
{
    return m_session.list(folder);
}

QString NewRunTag()
{
    // Anything other than letters, digits and dashes becomes a dash, so the tag holds no dot and
    // HiddenNameOf can tell the tag from the kind.
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9-]"));
    QString host = QSysInfo::machineHostName().left(24);
    host.replace(unsafe, QStringLiteral("-"));
    return host + QLatin1Char('-') + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-')
           + QString::number(QRandomGenerator::system()->generate(), 16);
}

QString UploadingName(const QString& remotePath, const QString& tag)
{
    return withPrefix(remotePath, tag, kUploading);
}
QString SetAsideName(const QString& remotePath, const QString& tag)
{
    return withPrefix(remotePath, tag, kSetAside);
}

HiddenName HiddenNameOf(const QString& entryName, const QString& archiveName)
{
    const QString prefix = QLatin1Char('~') + archiveName + QLatin1Char('.');
    if (!entryName.startsWith(prefix))
        return HiddenName::None;
    // What follows is "<tag>.<kind>" (a tag holds no dot) or, from earlier versions, "<kind>".
    static const QRegularExpression rest(QStringLiteral("^(?:[A-Za-z0-9-]+\\.)?(envoi|ancien)$"));
    // The pattern matches only the part after the prefix. "~A.zip.host-12-ff.ancien" leaves
    // "host-12-ff.ancien", which gives SetAside. An untagged "envoi" still gives Uploading.
    const QRegularExpressionMatch match = rest.match(QStringView(entryName).mid(prefix.size()));
    if (!match.hasMatch())
        return HiddenName::None;
    return match.captured(1) == kUploading ? HiddenName::Uploading : HiddenName::SetAside;
}

Replacement ReplaceKeepingPrevious(RemoteFiles& remote, const QString& uploaded, const QString& target,
                                   const QString& tag)
{
    // A server that renames over an existing file finishes here in one step.
    if (remote.rename(uploaded, target))
        return Replacement::Done;
    // A refused rename with no previous archive present cannot be helped by setting one aside.
    if (!remote.exists(target))
        return renamingRefused(remote, uploaded);
    const QString aside = SetAsideName(target, tag);
    if (!remote.rename(target, aside))
        return renamingRefused(remote, uploaded);
    if (remote.rename(uploaded, target)) {
        remote.remove(aside);
        return Replacement::Done;
    }
    // The previous archive is put back under the final name before the upload is removed.
    remote.rename(aside, target);
    return giveUp(remote, uploaded);
}

} // namespace sauvnet
