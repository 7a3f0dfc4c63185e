#pragma once

#include <QByteArray>
#include <QString>

namespace sauvnet {

// libcurl addresses for absolute remote paths. Names are Windows-1252 bytes; in a URL
// each byte outside the plain set is percent-encoded (curl sends %E9 as the byte 0xE9).
// A path holding CR, LF or NUL could smuggle commands onto the control connection: the
// builders return an empty result for it, which fails the request.

// "ftp://host:port" from the server setting ("host", "host:port", tolerating "ftp://"
// and a trailing "/").
QByteArray FtpBaseUrl(const QString& server);
// The file's URL, changing to its folder from the root whatever the login directory.
QByteArray FileUrl(const QByteArray& base, const QString& path);
QByteArray FolderUrl(const QByteArray& base, const QString& folder);
// The path as raw bytes for a command line (DELE, RNFR, RNTO).
QByteArray CommandPath(const QString& path);

} // namespace sauvnet
