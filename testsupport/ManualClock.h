/*
 * A Clock whose wall time and monotonic count move together in advance(). set() moves only the
 * wall time and leaves the monotonic count as it was.
 */
#pragma once

#include "core/Ports.h"

namespace sauvnet {

// A clock that moves only when the test says so.
class ManualClock : public Clock {
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2005, 3, 15), QTime(10, 0))) : m_now(start) {}
    QDateTime now() const override { return m_now; }
    // At the default start of 10:00 this gives 36000.0.
    double secondsSinceMidnight() const override { return m_now.time().msecsSinceStartOfDay() / 1000.0; }
    qint64 monotonicMs() const override { return m_mono; }
    void advance(double seconds)
    {
        m_now = m_now.addMSecs(static_cast<qint64>(seconds * 1000));
        // advance(1.5) adds 1500 ms to both; the fraction below a millisecond is cut off.
        m_mono += static_cast<qint64>(seconds * 1000);
    }
    void set(const QDateTime& t) { m_now = t; }

private:
    QDateTime m_now;
    qint64 m_mono = 0;
};

} // namespace sauvnet
