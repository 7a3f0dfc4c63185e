#pragma once

#include "store/FtpSession.h"

#include <QByteArrayView>
#include <cstddef>
#include <curl/curl.h>

namespace sauvnet {

class LineMonitor;

// One libcurl request on the session's handle: what to send and where the bytes go.
struct FtpSession::Request {
    QByteArray url;
    bool noBody = false;
    bool fileTime = false;
    QByteArray customRequest;   // e.g. "MLSD" instead of LIST
    QList<QByteArray> quote;    // raw commands sent after login, before the request
    QList<QByteArray> preQuote; // raw commands sent just before the transfer command
    // Received data; returns false to abort.
    std::function<bool(const char* data, size_t size)> write;
    // Fills an upload buffer; returns the byte count, 0 at the end, or kReadAbort.
    std::function<size_t(char* buffer, size_t size)> read;
    // Hears of the upload's bytes as the server acknowledges them; false aborts.
    std::function<bool(qint64 more)> acknowledged;
    bool append = false;   // APPE: the upload adds to what the server holds
    qint64 resumeFrom = 0; // REST: the download starts at this offset
    qint64 lastByte = -1;  // the download stops after this byte
    // Server replies, line by line.
    std::function<void(const char* data, size_t size)> header;
    // The server's last reply line, for the failure's cause.
    mutable QByteArray lastReply;
    // Whether the server accepted AUTH TLS on a connection this request opened.
    mutable bool authAccepted = false;
    // Set once the request's data callbacks ran: the request is then no longer retried.
    mutable bool moved = false;
    // False for the clean-up commands (deletion, renaming) that must still run once the
    // operation was cancelled.
    bool cancellable = true;
    // Watches the line while the request runs.
    mutable LineMonitor* line = nullptr;
};

inline constexpr size_t kReadAbort = CURL_READFUNC_ABORT;

} // namespace sauvnet
