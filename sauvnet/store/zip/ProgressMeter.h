/*
 * Wraps the caller's progress and cancel callbacks. Percentages are clamped to 0–100 and passed on
 * only when higher than the last one, so each is reported at most once and never goes back.
 */
#pragma once

#include "store/zip/ZipArchive.h"

#include <QtGlobal>

namespace sauvnet {

// Turns bytes or fractions into whole percentages for the caller, each reported once and
// never going back.
class ProgressMeter {
public:
    explicit ProgressMeter(ZipProgress callback, ZipCancel cancelled = {})
        : m_callback(std::move(callback)), m_cancelled(std::move(cancelled))
    {
    }

    bool cancelled() const { return m_cancelled && m_cancelled(); }

    void report(int percent)
    {
        percent = qBound(0, percent, 100);
        // m_last starts at -1, so the first report goes through, even when it is 0.
        if (percent <= m_last)
            return;
        m_last = percent;
        if (m_callback)
            m_callback(percent);
    }
    void reportFraction(double fraction) { report(int(fraction * 100.0)); }

    void setTotal(quint64 totalBytes) { m_total = totalBytes; }
    void advance(quint64 bytes)
    {
        m_done += bytes;
        // Without a total, bytes are counted but nothing is reported; with a total, 50 of 200
        // bytes gives 25.
        if (m_total > 0)
            report(int(m_done * 100 / m_total));
    }

private:
    ZipProgress m_callback;
    ZipCancel m_cancelled;
    int m_last = -1;
    quint64 m_total = 0;
    quint64 m_done = 0;
};

} // namespace sauvnet
