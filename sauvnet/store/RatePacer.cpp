/*
 * Holds a transfer to rateCap bytes per second by sleeping in short steps until the clock catches
 * up with the byte count. Between steps it runs the idle work and checks for a cancel.
 * ReceiveBufferBytes picks libcurl's receive size from the same cap.
 */
#include "store/RatePacer.h"

#include "store/FtpSession.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace sauvnet {

RatePacer::RatePacer(const FtpOptions& options) : m_options(options)
{
    m_clock.start();
}

bool RatePacer::pace(qint64 done)
{
    constexpr qint64 kStepMs = 20;
    if (m_options.rateCap <= 0)
        return true;
    // The moment the bytes received so far are due: 1 048 576 bytes at a 524 288 B/s cap are due
    // at 2000 ms after construction; no sleep is needed once the clock has reached it.
    const qint64 dueMs = done * 1000 / m_options.rateCap;
    for (qint64 ahead = dueMs - m_clock.elapsed(); ahead > 0; ahead = dueMs - m_clock.elapsed()) {
        if (m_options.cancelled && m_options.cancelled())
            return false;
        if (m_options.idle)
            m_options.idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ahead, kStepMs)));
    }
    return true;
}

long ReceiveBufferBytes(qint64 rateCap)
{
    constexpr qint64 kLargest = 256 * 1024;
    constexpr qint64 kSmallest = 16 * 1024;
    // A quarter of a second's bytes, kept between 16 and 256 KiB: a 200 000 B/s cap gives 50 000,
    // and no cap gives the largest.
    return long(rateCap > 0 ? std::clamp(rateCap / 4, kSmallest, kLargest) : kLargest);
}

} // namespace sauvnet
