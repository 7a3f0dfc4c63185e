/*
 * Runs every FTP operation of a session on one libcurl easy handle, driven through a multi handle
 * that keeps the logged-in connection between calls. Each public call builds a Request; perform()
 * hands it to performOnce(), which resets and reconfigures the handle through prepare() and
 * prepareTls(), runs it, and records the outcome in m_error, m_failure, m_lastCode and
 * m_lastReply. The static callbacks reach the Request through libcurl's user data pointers and
 * write back whether data moved, the last reply and whether AUTH TLS was accepted. perform() reads
 * that state to allow at most one retry on a fresh connection. fileInfo() and list() fall back on
 * folder listings once the server refuses SIZE or MDTM.
 */
#include "store/FtpSession.h"

#include "core/Codec.h"
#include "store/FtpRequest.h"
#include "store/LineMonitor.h"
#include "store/ListingParser.h"
#include "store/RatePacer.h"
#include "store/RemoteUrl.h"
#include "store/TlsKeyCapture.h"

#include <QDate>
#include <cctype>

namespace sauvnet {

namespace {

CURL* handle(const CurlEasy& curl)
{
    return static_cast<CURL*>(curl.get());
}

// Marks the request as having moved data, which later forbids a retry. With no write function the
// body is discarded; a write function returning false makes this return 0, which libcurl treats as
// a write error and uses to abort.
size_t onWrite(char* data, size_t size, size_t count, void* userdata)
{
    const auto* request = static_cast<const FtpSession::Request*>(userdata);
    request->moved = true;
    if (!request->write)
        return size * count;
    return request->write(data, size * count) ? size * count : 0;
}

size_t onRead(char* buffer, size_t size, size_t count, void* userdata)
{
    const auto* request = static_cast<const FtpSession::Request*>(userdata);
    request->moved = true;
    // The read function's result goes to libcurl unchanged, so it must return a byte count, 0 at
    // the end, or an abort code such as kReadAbort.
    return request->read(buffer, size * count);
}

size_t onHeader(char* data, size_t size, size_t count, void* userdata)
{
    const auto* request = static_cast<const FtpSession::Request*>(userdata);
    const QByteArrayView line(data, static_cast<qsizetype>(size * count));
    // Only lines of at least three bytes that start with a digit count as replies, and each one
    // replaces lastReply. After a refused transfer it holds, for example, "550 No such file"
    // without its CRLF. A 234 reply, the answer to AUTH TLS, keeps authAccepted true for the rest
    // of the attempt.
    if (line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0]))) {
        request->lastReply = line.trimmed().toByteArray();
        request->authAccepted = request->authAccepted || line.startsWith("234");
        if (request->line)
            request->line->replied();
    }
    // Every line reaches the header function, replies or not; serverHasMlsd() collects the FEAT
    // answer this way.
    if (request->header)
        request->header(data, size * count);
    return size * count;
}

int onProgress(void* userdata, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A nonzero return makes libcurl abort the transfer, so a false tick() ends the request and
    // leaves its fault in the monitor.
    return static_cast<LineMonitor*>(userdata)->tick() ? 0 : 1;
}

// Commands and replies of the control connection, for --verbose; never the password.
int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* userdata)
{
    // Only protocol lines of the control connection pass; data and TLS traffic are ignored.
    if (type != CURLINFO_HEADER_OUT && type != CURLINFO_HEADER_IN)
        return 0;
    QByteArray line = QByteArray(data, static_cast<qsizetype>(size)).trimmed();
    if (line.startsWith("PASS "))
        line = "PASS ****";
    (*static_cast<const std::function<void(const QString&)>*>(userdata))(
        (type == CURLINFO_HEADER_OUT ? QStringLiteral("> ") : QStringLiteral("< ")) + FromAnsi(line));
    return 0;
}

QString curlReason(const char* errorBuffer, int code)
{
    // performOnce() clears the buffer before each attempt, so an empty buffer means libcurl gave
    // no detail and its generic text for the code is used.
    return QString::fromLocal8Bit(errorBuffer[0] ? errorBuffer : curl_easy_strerror(static_cast<CURLcode>(code)));
}

// The server closed an idle control connection: the first command on it fails at once.
bool closedWhileIdle(CURLcode code, long reply)
{
    // 421 is FTP's reply for a service that is closing the control connection.
    if (reply == 421)
        return true;
    return code == CURLE_SEND_ERROR || code == CURLE_RECV_ERROR || code == CURLE_GOT_NOTHING
           || code == CURLE_WEIRD_SERVER_REPLY || code == CURLE_FTP_WEIRD_SERVER_REPLY;
}

} // namespace

// Opens no connection; perform() refuses to run while either handle is null.
FtpSession::FtpSession(const QString& server, const QString& user, const QString& password, FtpOptions options)
    : m_curl(NewCurlEasy()), m_multi(NewCurlMulti()), m_base(FtpBaseUrl(server)), m_user(ToAnsi(user)),
      m_password(ToAnsi(password)), m_options(std::move(options))
{
}

void FtpSession::prepare(const Request& request, bool fresh)
{
    CURL* c = handle(m_curl);
    // Every option is cleared here, so each attempt must set all of them again, including the user
    // data pointers, which point at this attempt's request only.
    curl_easy_reset(c); // keeps the logged-in connection
    curl_easy_setopt(c, CURLOPT_URL, request.url.constData());
    curl_easy_setopt(c, CURLOPT_USERNAME, m_user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, m_password.constData());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // One CWD to the file's folder, then the file command with the bare name.
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(m_options.timeouts.connectSeconds));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(m_options.timeouts.stallSeconds));
    m_sockets.attach(c); // a stalled or dripping line is the LineMonitor's to judge
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, m_errorBuffer);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onWrite);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &request);
    curl_easy_setopt(c, CURLOPT_BUFFERSIZE, ReceiveBufferBytes(m_options.rateCap));
    // Set on retries so the second attempt does not reuse a connection that just failed.
    curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, fresh ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &request);
    // dialogue alone does nothing; output goes only to a trace function.
    if (m_options.dialogue && m_options.trace) {
        curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
        curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, onDebug);
        curl_easy_setopt(c, CURLOPT_DEBUGDATA, &m_options.trace);
    }
    prepareTls();
    if (m_options.rateCap > 0) // downloads are held to it by a RatePacer
        curl_easy_setopt(c, CURLOPT_MAX_SEND_SPEED_LARGE, static_cast<curl_off_t>(m_options.rateCap));
    if (request.noBody)
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    if (request.fileTime)
        curl_easy_setopt(c, CURLOPT_FILETIME, 1L);
    if (!request.customRequest.isEmpty())
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.customRequest.constData());
    if (request.read) {
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, onRead);
        curl_easy_setopt(c, CURLOPT_READDATA, &request);
        // A buffer near curl's own default sends at the command line's speed.
        curl_easy_setopt(c, CURLOPT_UPLOAD_BUFFERSIZE, 128L * 1024);
        curl_easy_setopt(c, CURLOPT_APPEND, request.append ? 1L : 0L);
    }
    // Once the server is known to deny SIZE, a download's offset is sent as a REST in preQuote by
    // downloadCommands() instead.
    if (request.resumeFrom > 0 && !m_deniesFileInfo)
        curl_easy_setopt(c, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(request.resumeFrom));
    if (m_deniesFileInfo) // no SIZE asked, that the server would refuse
        curl_easy_setopt(c, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
    // For example, head(path, 512) sets lastByte to 511, which gives the range "0-511".
    if (request.lastByte >= 0)
        curl_easy_setopt(c, CURLOPT_RANGE, ("0-" + QByteArray::number(request.lastByte)).constData());
}

// Explicit TLS (AUTH TLS) on the control and data connections. A key trusted on first
// use replaces the authorities' verdict, which could only refuse it, and makes TLS
// required: a server that once had it and now offers none is being impersonated.
void FtpSession::prepareTls()
{
    CURL* c = handle(m_curl);
    const FtpTls& tls = m_options.tls;
    const bool pinned = !tls.trustedKey.isEmpty();
    // Off always gives NONE, even with a pinned key. Auto with no pin and no authorityOnly gives
    // TRY, which continues in plain text when AUTH TLS is refused. Required, or a pin or
    // authorityOnly in any mode but Off, gives ALL.
    long use = tls.mode == TlsMode::Off ? CURLUSESSL_NONE : CURLUSESSL_TRY;
    if (tls.mode == TlsMode::Required || ((pinned || tls.authorityOnly) && tls.mode != TlsMode::Off))
        use = CURLUSESSL_ALL;
    curl_easy_setopt(c, CURLOPT_USE_SSL, use);
    curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
    // With a pin, chain and host name checks are turned off and the key comparison alone decides.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, pinned ? 0L : 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, pinned ? 0L : 2L);
    curl_easy_setopt(c, CURLOPT_PINNEDPUBLICKEY, pinned ? tls.trustedKey.constData() : nullptr);
    CaptureServerKeys(c, &m_presentedKey); // without it, no first-use trust: authorities only
}

void FtpSession::noteFailure(const Request& request, int code, FtpFailure lineFault)
{
    long reply = 0;
    // The code of the last reply libcurl read on this handle; 0 when none was read.
    curl_easy_getinfo(handle(m_curl), CURLINFO_RESPONSE_CODE, &reply);
    const QString reason = lineFault != FtpFailure::None ? LineFaultReason(lineFault, m_options.timeouts)
                                                         : curlReason(m_errorBuffer, code);
    // For example, "no data moved for 30 s (42, reply 150)" after the monitor stopped a stalled
    // transfer.
    m_error = QStringLiteral("%1 (%2, reply %3)").arg(reason).arg(code).arg(reply);
    m_lastCode = code;
    m_lastReply = reply;
    if (m_options.trace)
        m_options.trace(m_error);
    // A monitor fault wins over the curl code, which only says that a callback aborted.
    m_failure.kind = lineFault != FtpFailure::None ? lineFault : ClassifyFtpFailure(code, reply);
    // Only a refusal explains; a "transfer starting" before a cut would mislead.
    const bool refusal = request.lastReply.startsWith('4') || request.lastReply.startsWith('5');
    m_failure.serverReply = refusal ? FromAnsi(request.lastReply) : QString();
    m_failure.trustedKey = m_options.tls.trustedKey;
    m_failure.presentedKey = m_presentedKey;
}

// Only logins, uploads and downloads call this, so other requests leave m_cause unchanged.
bool FtpSession::concluded(bool ok)
{
    if (ok)
        m_cause.clear();
    else
        m_cause = FtpFailureText(m_failure);
    return ok;
}

bool FtpSession::performOnce(const Request& request, bool fresh)
{
    // The lists must outlive the perform; they are freed at return, after the options that point
    // at them are cleared.
    const CurlSlist quote = NewCurlSlist(request.quote);
    const CurlSlist preQuote = NewCurlSlist(request.preQuote);
    prepare(request, fresh);
    // The monitor sets request.line to itself while it lives, so the callbacks can reach it during
    // this attempt only.
    LineMonitor line(m_curl.get(), m_sockets, m_options, request);
    curl_easy_setopt(handle(m_curl), CURLOPT_XFERINFODATA, &line);
    if (quote)
        curl_easy_setopt(handle(m_curl), CURLOPT_QUOTE, quote.get());
    if (preQuote)
        curl_easy_setopt(handle(m_curl), CURLOPT_PREQUOTE, preQuote.get());
    // Per-attempt state is reset, so values from a previous attempt cannot decide the failure
    // text, key trust or a retry.
    m_errorBuffer[0] = '\0';
    m_presentedKey.clear();
    request.moved = false;
    request.lastReply.clear();
    request.authAccepted = false;
    // A non-empty command list that produced no slist is not run; the attempt fails as
    // CURLE_OUT_OF_MEMORY without touching the network.
    const bool listed = (quote || request.quote.isEmpty()) && (preQuote || request.preQuote.isEmpty());
    const auto code = listed ? static_cast<CURLcode>(CurlPerform(m_multi.get(), handle(m_curl))) : CURLE_OUT_OF_MEMORY;
    curl_easy_setopt(handle(m_curl), CURLOPT_QUOTE, nullptr);
    curl_easy_setopt(handle(m_curl), CURLOPT_PREQUOTE, nullptr);
    long connects = 0;
    curl_easy_getinfo(handle(m_curl), CURLINFO_NUM_CONNECTS, &connects);
    // With no new connection, m_secured keeps the value set when the reused connection was opened.
    if (connects > 0) // a new control connection: secured only if the server took AUTH TLS
        m_secured = request.authAccepted && code != CURLE_USE_SSL_FAILED;
    if (code == CURLE_OK) {
        m_error.clear();
        // m_cause is left alone here; concluded() updates it for the user-facing calls.
        m_failure = {};
        return true;
    }
    // The fault is read before the monitor goes out of scope.
    noteFailure(request, code, line.fault());
    return false;
}

// A certificate that no authority vouches for is trusted on its first use with this
// server: its key is recorded and required from then on.
bool FtpSession::trustOnFirstUse(const Request& request)
{
    FtpTls& tls = m_options.tls;
    // Trust is granted only after a verification failure, with no key pinned yet, a key captured,
    // no data moved and authorityOnly off. The retry then runs with the pin set, so this cannot
    // return true twice in a row.
    if (m_lastCode != CURLE_PEER_FAILED_VERIFICATION || !tls.trustedKey.isEmpty() || m_presentedKey.isEmpty()
        || request.moved || tls.authorityOnly)
        return false;
    tls.trustedKey = m_presentedKey;
    if (tls.trust)
        tls.trust(tls.trustedKey);
    return true;
}

// At most two attempts. A reused connection that the server closed while idle, for example one
// answering 421 to the first command with no data moved, is tried once more on a fresh connection.
bool FtpSession::perform(const Request& request)
{
    if (!m_curl || !m_multi || request.url.isEmpty())
        return false;
    if (performOnce(request, false))
        return true;
    if (trustOnFirstUse(request))
        return performOnce(request, true);
    long connects = 0;
    curl_easy_getinfo(handle(m_curl), CURLINFO_NUM_CONNECTS, &connects);
    // NUM_CONNECTS counts the connections opened by the last attempt; 0 means it ran on the kept
    // connection, the only one the server can have closed while idle.
    const bool reused = connects == 0;
    // A request that moved any data is never repeated, so no upload or download is sent twice.
    if (!reused || request.moved || !closedWhileIdle(static_cast<CURLcode>(m_lastCode), m_lastReply))
        return false;
    return performOnce(request, true);
}

bool FtpSession::login()
{
    Request request;
    request.url = m_base + '/';
    // No body: libcurl connects, logs in and reaches the folder without listing it.
    request.noBody = true;
    const bool in = perform(request);
    if (!in && m_lastReply == 421) // libcurl takes it for a time-out
        m_failure.kind = FtpFailure::ServerBusy;
    if (!concluded(in))
        return false;
    const FtpTls& tls = m_options.tls;
    // Tells verified only when TLS was used and no pin was involved, that is, when authority
    // verification succeeded.
    if (m_secured && tls.trustedKey.isEmpty() && tls.verified)
        tls.verified();
    const char* entry = nullptr;
    curl_easy_getinfo(handle(m_curl), CURLINFO_FTP_ENTRY_PATH, &entry);
    m_entryPath = entry ? FromAnsi(entry) : QString();
    return true;
}

// For example, a server that answers SIZE but refuses MDTM with 550 fails the request. The file is
// then looked for in its folder's listing, and if it is found, later calls skip SIZE and MDTM
// altogether.
std::optional<RemoteFileInfo> FtpSession::fileInfo(const QString& path)
{
    RemoteFileInfo info;
    bool denied = false;
    if (!m_deniesFileInfo) {
        Request request;
        request.url = FileUrl(m_base, path);
        request.noBody = true;
        request.fileTime = true;
        // 550 is how a server says both "no such file" and "command denied"; any other
        // failure is the line's, and no listing would tell more.
        denied = !perform(request);
        if (denied && m_lastReply != 550)
            return std::nullopt;
        if (!denied)
            info = answeredInfo();
        // Both values are needed; a missing time (-1 from libcurl) leaves lastWrite invalid and
        // sends the lookup to the listing.
        if (info.size >= 0 && info.lastWrite.isValid())
            return info;
    }
    // A server that refuses SIZE or MDTM still lists its folders.
    const std::optional<RemoteEntry> listed = listedFile(path);
    if (!listed)
        return info.size >= 0 ? std::optional(info) : std::nullopt;
    m_deniesFileInfo = m_deniesFileInfo || denied; // the file is there: the 550 was a denied command
    return RemoteFileInfo{listed->size, listed->lastWrite};
}

RemoteFileInfo FtpSession::answeredInfo() const
{
    curl_off_t size = -1;
    curl_off_t time = -1;
    // Both stay -1 when the server did not tell.
    curl_easy_getinfo(handle(m_curl), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
    curl_easy_getinfo(handle(m_curl), CURLINFO_FILETIME_T, &time);
    RemoteFileInfo info;
    info.size = size;
    if (time >= 0)
        info.lastWrite = QDateTime::fromSecsSinceEpoch(time, Qt::UTC);
    return info;
}

std::optional<RemoteEntry> FtpSession::listedFile(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // For example, "/a/b.zip" gives folder "/a" and name "b.zip", "/b.zip" gives "/" and "b.zip",
    // and "b.zip" gives an empty folder. "/a/" lists "/a" but returns nullopt for the empty name.
    const QString folder = slash < 0 ? QString() : slash == 0 ? QStringLiteral("/") : path.left(slash);
    const QString name = path.mid(slash + 1);
    const auto entries = list(folder);
    if (!entries || name.isEmpty())
        return std::nullopt;
    for (const RemoteEntry& entry : *entries)
        if (!entry.isDir && entry.name == name)
            return entry;
    return std::nullopt;
}

bool FtpSession::quote(const QList<QByteArray>& commands)
{
    Request request;
    request.url = m_base + '/';
    request.noBody = true;
    request.quote = commands;
    // Cancellation is not checked, so these commands run to their end even after the user cancels.
    request.cancellable = false;
    return perform(request);
}

bool FtpSession::serverHasMlsd()
{
    // Asked once per session; a failed FEAT is cached as false, and listings then use LIST.
    if (!m_mlsd) {
        QByteArray replies;
        Request request;
        request.url = m_base + '/';
        request.noBody = true;
        request.quote = {QByteArrayLiteral("FEAT")};
        // Captured by reference, which holds because perform() returns before replies goes out of
        // scope.
        request.header = [&replies](const char* data, size_t size) {
            replies.append(data, static_cast<qsizetype>(size));
        };
        m_mlsd = perform(request) && FeatOffersMlsd(replies);
    }
    return *m_mlsd;
}

std::optional<QList<RemoteEntry>> FtpSession::list(const QString& folder)
{
    const bool mlsd = serverHasMlsd();
    ListingStream listing(mlsd, QDateTime::currentDateTimeUtc().date());
    Request request;
    request.url = FolderUrl(m_base, folder);
    if (mlsd)
        request.customRequest = "MLSD";
    const qint64 cap = m_options.maxListingBytes;
    request.write = [&listing, cap](const char* data, size_t size) {
        listing.feed(QByteArrayView(data, static_cast<qsizetype>(size)));
        // Returning false past the cap makes onWrite return 0, which aborts the transfer.
        return listing.bytes() <= cap;
    };
    m_listFailure = ListFailure::None;
    if (!perform(request)) {
        // The size check comes first, because that abort also leaves a failure code and reply
        // behind.
        m_listFailure = listing.bytes() > cap                   ? ListFailure::TooLarge
                        : m_lastReply == 550                    ? ListFailure::FolderMissing
                        : m_failure.kind == FtpFailure::TooSlow ? ListFailure::TooSlow
                                                                : ListFailure::Interrupted;
        return std::nullopt;
    }
    return listing.finish();
}

bool FtpSession::remove(const QString& path)
{
    const QByteArray target = CommandPath(path);
    // An empty command path sends nothing and returns false.
    return !target.isEmpty() && quote({"DELE " + target});
}

bool FtpSession::rename(const QString& from, const QString& to)
{
    const QByteArray source = CommandPath(from);
    const QByteArray target = CommandPath(to);
    return !source.isEmpty() && !target.isEmpty() && quote({"RNFR " + source, "RNTO " + target});
}

bool FtpSession::replace(const QString& from, const QString& to)
{
    if (rename(from, to))
        return true;
    // Runs only when both files are found; the target is then deleted and the rename tried again.
    return fileInfo(from) && fileInfo(to) && remove(to) && rename(from, to);
}

} // namespace sauvnet
