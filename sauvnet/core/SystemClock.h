/*
 * Gives the Clock port the real local time, the seconds since local midnight, and the milliseconds
 * elapsed since this object was built.
 */
#pragma once

#include "core/Ports.h"

#include <QElapsedTimer>

namespace sauvnet {

class SystemClock : public Clock {
public:
    SystemClock() { m_timer.start(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    double secondsSinceMidnight() const override { return QTime::currentTime().msecsSinceStartOfDay() / 1000.0; }
    qint64 monotonicMs() const override { return m_timer.elapsed(); }

private:
    QElapsedTimer m_timer;
};

} // namespace sauvnet
