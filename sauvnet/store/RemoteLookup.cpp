/*
 * Answers questions about remote files over an open FtpSession: the login directory, a file's size
 * and time texts, and listings filtered by a Windows-style wildcard. fileInfo and list carry the
 * requests, and this code shapes their results.
 */
#include "store/RemoteLookup.h"

#include "core/TextRules.h"

#include <QRegularExpression>

namespace sauvnet {

QString GetFtpCurrentDir(const FtpSession& session)
{
    // Text from a NUL on is dropped, then the surrounding blanks; "/" becomes "", so paths built
    // on it start with a single "/".
    QString dir = TrimAtNul(session.entryPath()).trimmed();
    if (dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

qint64 GetRemoteFileSize(FtpSession& session, const QString& path)
{
    const auto info = session.fileInfo(path);
    return info ? info->size : -1;
}

std::optional<RemoteTimeTexts> GetRemoteFileTimes(FtpSession& session, const QString& path, int utcOffsetHours,
                                                  const QDate& today)
{
    const auto info = session.fileInfo(path);
    return info ? FileTimeTexts(*info, utcOffsetHours, today) : std::nullopt;
}

std::optional<RemoteTimeTexts> FileTimeTexts(const RemoteFileInfo& info, int utcOffsetHours, const QDate& today)
{
    if (!info.lastWrite.isValid())
        return std::nullopt;
    // Times from fileInfo are exact, so they go in with yearGuessed false and keep their year.
    return RemoteFileTimeTexts(info.lastWrite, utcOffsetHours, today, false);
}

QString FileDateText(const RemoteFileInfo& info, int utcOffsetHours, const QDate& today)
{
    const auto texts = FileTimeTexts(info, utcOffsetHours, today);
    return texts ? texts->longText : QString();
}

bool MatchesPattern(const QString& name, const QString& pattern)
{
    if (pattern == QLatin1String("*.*") || pattern == QLatin1String("*"))
        return true;
    // Escapes the whole pattern, then turns the escaped "*" and "?" back into ".*" and ".";
    // "P*-tp.zip" becomes an anchored "P.*\-tp\.zip" that ignores case.
    QString regex = QRegularExpression::escape(pattern);
    regex.replace(QStringLiteral("\\*"), QStringLiteral(".*")).replace(QStringLiteral("\\?"), QStringLiteral("."));
    const QRegularExpression re(QRegularExpression::anchoredPattern(regex),
                                QRegularExpression::CaseInsensitiveOption
                                    | QRegularExpression::DotMatchesEverythingOption);
    return re.match(name).hasMatch();
}

std::optional<QList<RemoteEntry>> FindRemoteFiles(FtpSession& session, const QString& pattern, const ListingMend& mend)
{
    if (pattern.isEmpty()) // a refused folder (RemoteLayout), never the root's listing
        return std::nullopt;
    const qsizetype slash = pattern.lastIndexOf(QLatin1Char('/'));
    const QString glob = pattern.mid(slash + 1);
    const QString folder = slash <= 0 ? QStringLiteral("/") : pattern.left(slash);
    auto entries = session.list(folder);
    if (!entries)
        return entries;
    // mend sees the listing before it is filtered by the glob.
    if (mend)
        mend(folder, *entries);
    entries->removeIf([&glob](const RemoteEntry& e) { return !MatchesPattern(e.name, glob); });
    return entries;
}

} // namespace sauvnet
