/*
 * Replaces a remote archive with an uploaded copy while keeping a complete archive under the final
 * name. It first tries a direct rename over the target. If that fails, it sets the target aside,
 * renames the upload in, and drops the aside copy, putting it back when that last rename fails.
 */
#include "RemoteReplace.h"

#include "FtpSession.h"

namespace {

QString withPrefix(const QString& remotePath, const QString& suffix)
{
    const qsizetype slash = remotePath.lastIndexOf(QLatin1Char('/'));
    // "/AGA44/P00123-A.zip" with ".envoi" becomes "/AGA44/~P00123-A.zip.envoi". Without a slash,
    // the '~' goes in front of the whole name.
    return remotePath.left(slash + 1) + QLatin1Char('~') + remotePath.mid(slash + 1) + suffix;
}

bool giveUp(RemoteFiles& remote, const QString& uploaded)
{
    // The removal's result is ignored; the replacement reports failure either way.
    remote.remove(uploaded);
    return false;
}

} // namespace

bool FtpRemoteFiles::exists(const QString& path) { return m_session.fileInfo(path).has_value(); }
bool FtpRemoteFiles::rename(const QString& from, const QString& to) { return m_session.rename(from, to); }
bool FtpRemoteFiles::remove(const QString& path) { return m_session.remove(path); }

QString UploadingName(const QString& remotePath) { return withPrefix(remotePath, QStringLiteral(".envoi")); }
QString SetAsideName(const QString& remotePath) { return withPrefix(remotePath, QStringLiteral(".ancien")); }

bool ReplaceKeepingPrevious(RemoteFiles& remote, const QString& uploaded, const QString& target)
{
    // Servers that rename over an existing file finish here.
    if (remote.rename(uploaded, target))
        return true;
    // When the target is absent, the failed rename had another cause, so there is nothing to set
    // aside.
    if (!remote.exists(target))
        return giveUp(remote, uploaded);
    const QString aside = SetAsideName(target);
    if (remote.exists(aside))
        remote.remove(aside);   // left by an earlier run; the target is the current archive
    if (!remote.rename(target, aside))
        return giveUp(remote, uploaded);
    if (remote.rename(uploaded, target)) {
        remote.remove(aside);
        return true;
    }
    // Puts the previous archive back under the target before reporting failure.
    remote.rename(aside, target);
    return giveUp(remote, uploaded);
}
