#pragma once

#include "core/Ports.h"

#include <QLocale>
#include <QString>

namespace sauvnet {

// The progress display of one transfer between Temp.zip and the server: the caption's
// percentage, "45%  (120 Ko de 266 Ko)", the rate from the third second, the remaining
// time (rewritten only when its text changes) and the gauge.
//
// The 128-byte chunk is the unit of accounting: chunk() is called for each one and only
// updates numbers. Texts are painted at most every paintIntervalMs (and at finish()),
// with the values of the latest chunk, so that a fast transfer costs almost nothing.
class TransferProgress {
public:
    enum class Direction { Upload, Download };
    static constexpr int kChunkSize = 128;

    struct Options {
        int paintIntervalMs = 16; // 0: paint after every chunk
    };

    TransferProgress(ViewPort& view, const Clock& clock, Direction direction, qint64 total, Options options);
    TransferProgress(ViewPort& view, const Clock& clock, Direction direction, qint64 total)
        : TransferProgress(view, clock, direction, total, Options{})
    {
    }

    // Start of the transfer: labels reset, measuring period begins.
    void start();
    // One chunk of n bytes went through.
    void chunk(qint64 n);
    // The transfer goes on from this byte, after a cut that lost what followed it.
    void resumeAt(qint64 done);
    // Paints the latest values.
    void finish();

    // The size becomes known once the transfer has begun (an archive sent while written).
    void setTotal(qint64 total);
    qint64 total() const { return m_total; }
    qint64 done() const { return m_done; }
    int percent() const { return m_percent; }

private:
    int percentDone() const;
    void measure();
    void paint();
    QString captionText() const;

    ViewPort& m_view;
    const Clock& m_clock;
    const Direction m_direction;
    qint64 m_total;
    const Options m_options;
    const QLocale m_locale;

    qint64 m_done = 0;
    qint64 m_base = 0;
    int m_percent = 0;
    int m_captionPercent = 0; // the caption shows the percent of the previous chunk
    long long m_start = 0;
    long long m_lastSecond = -1;
    QString m_lastTimeText;
    qint64 m_lastPaintMs = 0;

    // What the view shows, so that only changes are painted.
    QString m_shownCaption;
    QString m_shownLabel0;
    int m_shownGauge = -1;
};

} // namespace sauvnet
