/*
 * Watches one attempt of a request from libcurl's progress callback. Each tick() runs the idle
 * hook and checks cancellation. It then adds the bytes received to the bytes the server has
 * acknowledged of an upload, and a LineWatch judges whether the line still moves. The monitor is
 * the request's line for its lifetime, and it keeps the fault that stopped it for noteFailure().
 */
#include "store/LineMonitor.h"

#include "store/SessionSockets.h"

#include <chrono>
#include <thread>

namespace sauvnet {

namespace {

constexpr std::chrono::milliseconds kDrainPoll{10};

} // namespace

LineMonitor::LineMonitor(void* curl, const SessionSockets& sockets, const FtpOptions& options,
                         const FtpSession::Request& request)
    : m_curl(curl), m_sockets(sockets), m_options(options), m_request(request), m_watch(options.timeouts, 0)
{
    m_clock.start();
    m_request.line = this;
}

LineMonitor::~LineMonitor()
{
    m_request.line = nullptr;
}

// What the server has of an upload: what libcurl wrote, less what the kernel still holds.
// Reported to the request as it grows, never backwards.
qint64 LineMonitor::acknowledgedUpload()
{
    curl_off_t written = 0;
    curl_easy_getinfo(static_cast<CURL*>(m_curl), CURLINFO_SIZE_UPLOAD_T, &written);
    // For example, 1048576 bytes written with 65536 still held by the kernel reports 983040; a
    // later lower figure is ignored.
    const qint64 acknowledged = qint64(written) - m_sockets.unacknowledged();
    if (acknowledged > m_acknowledged) {
        const qint64 more = acknowledged - m_acknowledged;
        m_acknowledged = acknowledged;
        // A false answer from the request's acknowledged function stops the transfer through
        // tick().
        if (m_request.acknowledged && !m_request.acknowledged(more))
            return -1;
    }
    return m_acknowledged;
}

bool LineMonitor::tick()
{
    if (m_options.idle)
        m_options.idle();
    if (m_request.cancellable && m_options.cancelled && m_options.cancelled())
        return false;
    curl_off_t received = 0;
    curl_easy_getinfo(static_cast<CURL*>(m_curl), CURLINFO_SIZE_DOWNLOAD_T, &received);
    const qint64 sent = m_request.read ? acknowledgedUpload() : 0;
    if (sent < 0)
        return false;
    switch (m_watch.observe(m_clock.elapsed(), qint64(received) + sent)) {
    case LineWatch::Verdict::Moving: return true;
    case LineWatch::Verdict::Stalled: m_fault = FtpFailure::TimedOut; break;
    case LineWatch::Verdict::TooSlow: m_fault = FtpFailure::TooSlow; break;
    }
    return false;
}

bool LineMonitor::drain()
{
    // Polls every 10 ms while unacknowledged bytes remain, ticking each time so that a stall or a
    // cancellation still ends the wait. The final tick reports the last acknowledged bytes.
    while (m_sockets.unacknowledged() > 0) {
        if (!tick())
            return false;
        std::this_thread::sleep_for(kDrainPoll);
    }
    return tick();
}

QString LineFaultReason(FtpFailure fault, const FtpTimeouts& timeouts)
{
    if (fault == FtpFailure::TooSlow)
        return QStringLiteral("data slower than %1 bytes/s over %2 s")
            .arg(timeouts.floorBytesPerSecond)
            .arg(timeouts.floorSeconds);
    return QStringLiteral("no data moved for %1 s").arg(timeouts.stallSeconds);
}

} // namespace sauvnet
