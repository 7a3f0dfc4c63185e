#pragma once

#include "core/TlsSettings.h"
#include "store/CurlHandles.h"
#include "store/FtpFailure.h"
#include "store/RemoteEntry.h"
#include "store/SessionSockets.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
class QIODevice;

namespace sauvnet {

struct FtpTimeouts {
    int connectSeconds = 20; // TCP connect plus the server's greeting
    int stallSeconds = 30;   // longest wait for a reply, or for the server to take the next data byte
    // Data slower than this over a whole window is given up (0: never).
    int floorBytesPerSecond = 1024;
    int floorSeconds = 60;
    int busySeconds = 10; // wait before logging in again to a server that said it was busy
    int busyRetries = 3;  // how many times
};

struct FtpTls {
    TlsMode mode = TlsMode::Auto;
    // The public key trusted on first use for this server ("sha256//..."); when set, the
    // server must show it, and TLS is required even in Auto mode.
    QByteArray trustedKey;
    // Records a key trusted on its first use: a certificate that no authority vouches for.
    std::function<void(const QByteArray& key)> trust;
    // The server showed an authority's certificate before: TLS is required, and a
    // certificate that no authority vouches for is refused, never trusted on first use.
    bool authorityOnly = false;
    // Told when a login went through TLS with a certificate an authority vouched for.
    std::function<void()> verified = {};
};

struct FtpOptions {
    FtpTimeouts timeouts;
    // Called while libcurl waits (connect, login, replies) so the window keeps repainting.
    std::function<void()> idle;
    // Asked at the same moments; true stops the request at once, as a failure.
    std::function<bool()> cancelled = {};
    // A folder's listing longer than this is refused rather than read into memory.
    qint64 maxListingBytes = 64 * 1024 * 1024;
    FtpTls tls = {};
    // Bytes per second an upload or a download may take; 0: no cap.
    qint64 rateCap = 0;
    // Hears libcurl's reason for every failed request and, with dialogue, every command
    // and reply (the password masked).
    std::function<void(const QString& line)> trace = {};
    bool dialogue = false;
};

struct RemoteFileInfo {
    qint64 size = -1;
    QDateTime lastWrite; // UTC; invalid when the server does not tell
};

// Called for every 128-byte chunk moved (the last one may be shorter); false aborts.
using ChunkFn = std::function<bool(qint64 bytes)>;

// One logged-in FTP control connection (one libcurl easy handle), reused by every call
// of one user action and closed when the object goes. Remote paths are absolute
// ("/BilvaronBAK/AGA28/P00123-DUPONT.zip"); names travel in Windows-1252. Passive mode,
// binary transfers. A control connection that the server closed while idle is retried
// once on a fresh connection.
class FtpSession {
public:
    // server: "host" or "host:port" (FTP default port 21).
    FtpSession(const QString& server, const QString& user, const QString& password, FtpOptions options = {});
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    bool isOpen() const { return m_curl != nullptr && m_multi != nullptr; }
    // Replaces what runs while libcurl waits (FtpOptions::idle); returns the one it replaced.
    std::function<void()> exchangeIdle(std::function<void()> idle)
    {
        std::swap(idle, m_options.idle);
        return idle;
    }
    // Connects, logs in and reads the login directory.
    bool login();
    // The login directory as the server gave it ("/", "/home/user/", ...).
    QString entryPath() const { return m_entryPath; }

    // Size and time of one file; nullopt when it is missing (or is a folder).
    std::optional<RemoteFileInfo> fileInfo(const QString& path);
    // Entries of a folder, "." and ".." left out; nullopt when it cannot be listed, and
    // lastListFailure() then tells why.
    std::optional<QList<RemoteEntry>> list(const QString& folder);
    enum class ListFailure { None, FolderMissing, TooLarge, Interrupted, TooSlow };
    ListFailure lastListFailure() const { return m_listFailure; }
    bool remove(const QString& path);
    bool rename(const QString& from, const QString& to);
    // Renames over an existing file, deleting it first on servers that refuse to.
    bool replace(const QString& from, const QString& to);

    // Sends the device's remaining bytes; true when the server stored them all. append adds
    // them to the remote file (to resume a cut upload) instead of replacing it.
    bool upload(const QString& path, QIODevice& source, const ChunkFn& onChunk, bool append = false);
    // Appends the remote file, from byte `from` on, to the device; true only when the
    // transfer ended normally with exactly expectedSize bytes in all (from included) when
    // that is known (>= 0). A server that sends more is stopped before the excess reaches
    // the device.
    bool download(const QString& path, QIODevice& target, qint64 expectedSize, const ChunkFn& onChunk, qint64 from = 0);
    qint64 lastTransferred() const { return m_transferred; }
    // The first bytes of a remote file (fewer when it is shorter); nullopt when it cannot
    // be read.
    std::optional<QByteArray> head(const QString& path, qint64 bytes);

    // libcurl's reason for the last failure, for diagnostics (never shown to users).
    QString lastError() const { return m_error; }
    // Why the last login, upload or download failed, in plain French; empty after success.
    // Lookups and clean-up commands that fail on the way leave it as it is.
    QString failureCause() const { return m_cause; }
    FtpFailure lastFailure() const { return m_failure.kind; }
    // Whether the last request's control connection was secured with TLS.
    bool secured() const { return m_secured; }

    struct Request;

private:
    bool perform(const Request& request);
    bool performDownload(Request& request);
    // Size and time libcurl was told by the last request (SIZE, MDTM).
    RemoteFileInfo answeredInfo() const;
    Request& downloadCommands(Request& request) const;
    bool performOnce(const Request& request, bool fresh);
    void prepare(const Request& request, bool fresh);
    void prepareTls();
    bool trustOnFirstUse(const Request& request);
    void noteFailure(const Request& request, int code, FtpFailure lineFault);
    // Ends a login, upload or download: keeps the cause of its failure for the user.
    bool concluded(bool ok);
    bool quote(const QList<QByteArray>& commands);
    bool serverHasMlsd();
    // The entry of a file in its folder's listing; nullopt when it is not a file there.
    std::optional<RemoteEntry> listedFile(const QString& path);
    QByteArray url(const QString& path, bool folder) const;

    SessionSockets m_sockets; // before the handles: they close their sockets through it
    CurlEasy m_curl;
    CurlMulti m_multi; // holds the connection between transfers; closed, with QUIT, when the session goes
    QByteArray m_base; // "ftp://host:port"
    QByteArray m_user;
    QByteArray m_password;
    FtpOptions m_options;
    QString m_entryPath;
    std::optional<bool> m_mlsd;
    bool m_deniesFileInfo = false; // the server denies SIZE or MDTM: its listings tell
    qint64 m_transferred = 0;
    ListFailure m_listFailure = ListFailure::None;
    QString m_error;
    QString m_cause;
    FtpFailureReport m_failure;
    QByteArray m_presentedKey; // the key the server showed in the last TLS handshake
    bool m_secured = false;
    int m_lastCode = 0;   // CURLcode
    long m_lastReply = 0; // the server's last reply code
    char m_errorBuffer[256] = {};
};

} // namespace sauvnet
