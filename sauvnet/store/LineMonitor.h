#pragma once

#include "store/FtpRequest.h"
#include "store/LineWatch.h"

#include <QElapsedTimer>

namespace sauvnet {

class SessionSockets;

// What runs while one request waits on the line (libcurl's progress callback, and the end
// of an upload): the window's idle work, the user's cancel, the upload's count of the bytes
// the server acknowledged, and the watch that gives up on a line that stalls or drips.
// Bytes handed to a socket are not counted as sent until the server acknowledged them.
class LineMonitor {
public:
    LineMonitor(void* curl, const SessionSockets& sockets, const FtpOptions& options,
                const FtpSession::Request& request);
    ~LineMonitor();
    LineMonitor(const LineMonitor&) = delete;
    LineMonitor& operator=(const LineMonitor&) = delete;

    // One look at the line; false stops the request.
    bool tick();
    // A reply line came from the server.
    void replied() { m_watch.restart(m_clock.elapsed()); }
    // Waits until the server acknowledged all that was written to it, so that the end of
    // an upload (the data connection's close, then the final reply under its time-out)
    // starts only once the line is clear; false when it stopped as tick() says.
    bool drain();
    // Runs our own side's wait (the source's next bytes), which the watch does not count.
    template <typename Wait>
    auto excused(Wait&& wait)
    {
        const qint64 start = m_clock.elapsed();
        auto result = wait();
        m_watch.excuse(m_clock.elapsed() - start);
        return result;
    }
    // Why the watch stopped the request: TimedOut (stalled), TooSlow, or None.
    FtpFailure fault() const { return m_fault; }

private:
    qint64 acknowledgedUpload();

    void* m_curl;
    const SessionSockets& m_sockets;
    const FtpOptions& m_options;
    const FtpSession::Request& m_request;
    QElapsedTimer m_clock;
    LineWatch m_watch;
    qint64 m_acknowledged = 0;
    FtpFailure m_fault = FtpFailure::None;
};

// The line fault in the log's words (libcurl's own reason would be the callback's abort).
QString LineFaultReason(FtpFailure fault, const FtpTimeouts& timeouts);

} // namespace sauvnet
