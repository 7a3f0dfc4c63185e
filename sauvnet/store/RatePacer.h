#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

namespace sauvnet {

struct FtpOptions;

// Holds a download to the office's cap: after each piece received, waits while the
// transfer is ahead of the cap, the window alive. Not reading the socket meanwhile lets
// TCP slow the server down. libcurl's own receive cap averages over seconds and lets a fast
// line deliver a whole file before it acts.
class RatePacer {
public:
    explicit RatePacer(const FtpOptions& options);
    // False once the user cancelled while it waited.
    bool pace(qint64 done);

private:
    const FtpOptions& m_options;
    QElapsedTimer m_clock;
};

// The piece libcurl reads at once: under a cap, small enough that the pauses stay short.
long ReceiveBufferBytes(qint64 rateCap);

} // namespace sauvnet
