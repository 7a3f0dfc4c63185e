/*
 * Tracks one request's running byte count against two limits: a stall time with no change in the
 * count, and a floor of bytes over each fixed window. observe() is fed the running total.
 * restart() moves both clocks to the present when the server replies. excuse() shifts them forward
 * by time spent waiting on our own side.
 */
#include "store/LineWatch.h"

#include "store/FtpSession.h"

namespace sauvnet {

LineWatch::LineWatch(const FtpTimeouts& timeouts, qint64 nowMs)
    : m_stallMs(qint64(timeouts.stallSeconds) * 1000), m_windowMs(qint64(timeouts.floorSeconds) * 1000),
      m_floorBytes(qint64(timeouts.floorBytesPerSecond) * timeouts.floorSeconds), m_lastMoveMs(nowMs),
      m_windowStartMs(nowMs)
{
}

LineWatch::Verdict LineWatch::observe(qint64 nowMs, qint64 moved)
{
    if (moved != m_moved) {
        m_moved = moved;
        m_lastMoveMs = nowMs;
    } else if (m_stallMs > 0 && nowMs - m_lastMoveMs >= m_stallMs) {
        return Verdict::Stalled;
    }
    // A zero window turns the floor check off; otherwise nothing is judged until a full window has
    // passed.
    if (m_windowMs <= 0 || nowMs - m_windowStartMs < m_windowMs)
        return Verdict::Moving;
    // The window only ends once it has moved enough, so a window that falls short keeps growing
    // until the next call judges it again.
    if (moved - m_windowStartBytes < m_floorBytes)
        return Verdict::TooSlow;
    m_windowStartMs = nowMs;
    m_windowStartBytes = moved;
    return Verdict::Moving;
}

void LineWatch::restart(qint64 nowMs)
{
    m_lastMoveMs = nowMs;
    m_windowStartMs = nowMs;
    m_windowStartBytes = m_moved;
}

void LineWatch::excuse(qint64 ms)
{
    m_lastMoveMs += ms;
    m_windowStartMs += ms;
}

} // namespace sauvnet
