#pragma once

#include <QtGlobal>

namespace sauvnet {

struct FtpTimeouts;

// Decides when a line that is still open moves too little to be worth waiting for: no
// byte for the stall time, or less than the floor over a whole window (a server that
// drips its data a few bytes at a time would otherwise hold the program for hours).
class LineWatch {
public:
    enum class Verdict { Moving, Stalled, TooSlow };

    LineWatch(const FtpTimeouts& timeouts, qint64 nowMs);
    // The bytes moved so far by the request, seen at nowMs.
    Verdict observe(qint64 nowMs, qint64 moved);
    // The server replied: it is alive, and the windows start again from here.
    void restart(qint64 nowMs);
    // Our own side kept the line waiting this long (its data was not ready): not counted.
    void excuse(qint64 ms);

private:
    const qint64 m_stallMs;
    const qint64 m_windowMs;
    const qint64 m_floorBytes; // the least a whole window must move
    qint64 m_moved = 0;
    qint64 m_lastMoveMs;
    qint64 m_windowStartMs;
    qint64 m_windowStartBytes = 0;
};

} // namespace sauvnet
