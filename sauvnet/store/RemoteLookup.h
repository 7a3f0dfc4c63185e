#pragma once

#include "store/FtpSession.h"
#include "store/RemoteTimes.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace sauvnet {

// Questions about remote files, asked on an open session.

// The login directory without its trailing "/": "" for the root, "/pub" for "/pub/".
QString GetFtpCurrentDir(const FtpSession& session);
// Exact size; -1 when the file is missing.
qint64 GetRemoteFileSize(FtpSession& session, const QString& path);
// Both texts of the file's time; nullopt when the file is missing or the server did not
// tell its time.
std::optional<RemoteTimeTexts> GetRemoteFileTimes(FtpSession& session, const QString& path, int utcOffsetHours,
                                                  const QDate& today);
std::optional<RemoteTimeTexts> FileTimeTexts(const RemoteFileInfo& info, int utcOffsetHours, const QDate& today);
// The long text of the file's time; "" when the server did not tell it.
QString FileDateText(const RemoteFileInfo& info, int utcOffsetHours, const QDate& today);
// Entries of "<folder>/<pattern>" whose name matches the pattern as Windows matches it
// ("*.*" takes every name, case ignored), in server order; nullopt when the folder
// cannot be listed. mend, when given, sees the whole listing first and may change it.
using ListingMend = std::function<void(const QString& folder, QList<RemoteEntry>& entries)>;
std::optional<QList<RemoteEntry>> FindRemoteFiles(FtpSession& session, const QString& pattern,
                                                  const ListingMend& mend = {});
bool MatchesPattern(const QString& name, const QString& pattern);

} // namespace sauvnet
