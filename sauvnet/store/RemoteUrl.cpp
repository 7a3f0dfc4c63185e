#include "store/RemoteUrl.h"

#include "core/Codec.h"

namespace sauvnet {

namespace {

bool safe(const QByteArray& bytes)
{
    return !bytes.contains('\r') && !bytes.contains('\n') && !bytes.contains('\0');
}

// "/a/b" -> "/%2Fa/b": the leading %2F makes curl start from the root, not the login
// directory.
QByteArray absoluteUrl(const QByteArray& base, const QString& path)
{
    const QByteArray bytes = CommandPath(path);
    if (base.isEmpty() || bytes.isEmpty())
        return {};
    QByteArray relative = bytes.startsWith('/') ? bytes.mid(1) : bytes;
    return base + "/%2F" + relative.toPercentEncoding("/");
}

} // namespace

QByteArray FtpBaseUrl(const QString& server)
{
    QString host = server.trimmed();
    // Strips the scheme and any trailing slashes; a slash left inside, or an "@", refuses the
    // setting.
    if (host.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive))
        host = host.mid(6);
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    const QByteArray bytes = host.toUtf8();
    if (bytes.isEmpty() || !safe(bytes) || bytes.contains('/') || bytes.contains('@'))
        return {};
    return "ftp://" + bytes;
}

QByteArray FileUrl(const QByteArray& base, const QString& path)
{
    return absoluteUrl(base, path);
}

QByteArray FolderUrl(const QByteArray& base, const QString& folder)
{
    QByteArray url = absoluteUrl(base, folder);
    // libcurl treats a URL ending in "/" as a folder, so the request asks for its listing rather
    // than a file.
    if (!url.isEmpty() && !url.endsWith('/'))
        url += '/';
    return url;
}

QByteArray CommandPath(const QString& path)
{
    const QByteArray bytes = ToAnsi(path);
    return safe(bytes) ? bytes : QByteArray();
}

} // namespace sauvnet
