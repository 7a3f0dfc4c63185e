/*
 * Tracks a file transfer and shows its progress on the view. chunk counts the bytes, and at most
 * once per paint interval measure updates the rate and remaining-time labels while paint updates
 * the caption, size label and gauge. start must be called first, to set the start second and the
 * paint clock. finish forces one last measure and paint. Each displayed text is remembered, so the
 * view is told only about changes.
 */
#include "transfer/TransferProgress.h"

#include "core/TextRules.h"

namespace sauvnet {

namespace {
const QString kNotAvailable = QStringLiteral("N/A");
}

TransferProgress::TransferProgress(ViewPort& view, const Clock& clock, Direction direction, qint64 total,
                                   Options options)
    : m_view(view), m_clock(clock), m_direction(direction), m_total(total), m_options(options), m_locale(UserLocale())
{
}

void TransferProgress::start()
{
    m_start = RoundHalfEven(m_clock.secondsSinceMidnight());
    m_view.setProgressLabel(0, QString());
    m_view.setProgressLabel(1, kNotAvailable);
    m_view.setProgressLabel(2, kNotAvailable);
    // Setting the paint clock here makes the first paint wait a full interval.
    m_lastPaintMs = m_clock.monotonicMs();
}

void TransferProgress::setTotal(qint64 total)
{
    m_total = total;
    m_percent = percentDone();
}

int TransferProgress::percentDone() const
{
    // The percentage is rounded half to even, and a total of zero or less reads as 0%.
    return m_total > 0 ? static_cast<int>(RoundHalfEven(double(m_done) / double(m_total) * 100.0)) : 0;
}

void TransferProgress::chunk(qint64 n)
{
    m_done += n;
    // The caption shows the percentage from before this chunk, so it trails the gauge by one
    // chunk.
    m_captionPercent = m_percent;
    m_percent = percentDone();
    const qint64 nowMs = m_clock.monotonicMs();
    if (nowMs - m_lastPaintMs >= m_options.paintIntervalMs) {
        m_lastPaintMs = nowMs;
        measure();
        paint();
    }
    // Yields to the view on every chunk, whether or not it painted.
    m_view.yield();
}

void TransferProgress::resumeAt(qint64 done)
{
    m_done = done;
    m_base = qMin(m_base, done);
    // chunk(0) adds nothing; it refreshes the percentage and may paint.
    chunk(0);
}

void TransferProgress::finish()
{
    measure();
    paint();
}

// Rate and remaining time, from the wall clock: once per elapsed second, from the third
// second on. A clock that passed midnight starts a new measuring period.
void TransferProgress::measure()
{
    const double now = m_clock.secondsSinceMidnight();
    const long long elapsed = RoundHalfEven(now - double(m_start));
    if (elapsed < 0) {
        m_base = m_done;
        m_start = RoundHalfEven(now);
        return;
    }
    if (elapsed == m_lastSecond)
        return;
    m_lastSecond = elapsed;
    if (elapsed < 3 || m_done <= 0)
        return;
    // The rate counts every byte done, including resumed ones.
    const double rate = double(m_done) / 1024.0 / double(elapsed);
    m_view.setProgressLabel(2, m_locale.toString(rate, 'f', 1) + QStringLiteral(" Ko/s"));
    const qint64 measured = m_done - m_base;
    if (measured <= 0)
        return;
    // The remaining time scales the elapsed time by what is left over what was measured: total
    // 10000, done 4000, base 1000 and elapsed 6 give 6000/3000*6 = 12 seconds.
    const long long remaining = RoundHalfEven(double(m_total - m_done) / double(measured) * double(elapsed));
    const QString text = FormatDuration(remaining);
    if (text != m_lastTimeText) {
        m_lastTimeText = text;
        m_view.setProgressLabel(1, text);
    }
}

QString TransferProgress::captionText() const
{
    const QString word = m_direction == Direction::Upload ? QStringLiteral("% envoyé") : QStringLiteral("% reçu");
    return QStringLiteral("Transfert: ") + QString::number(m_captionPercent) + word
           + (m_captionPercent >= 2 ? QStringLiteral("s") : QString());
}

void TransferProgress::paint()
{
    const QString caption = captionText();
    if (caption != m_shownCaption) {
        m_shownCaption = caption;
        m_view.setCaption(caption);
    }
    const QString label0 = QString::number(m_percent) + QStringLiteral("%  (") + FormatSize(m_done, m_locale)
                           + QStringLiteral(" de ") + FormatSize(m_total, m_locale) + QLatin1Char(')');
    if (label0 != m_shownLabel0) {
        m_shownLabel0 = label0;
        m_view.setProgressLabel(0, label0);
    }
    if (m_percent != m_shownGauge) {
        m_shownGauge = m_percent;
        m_view.setGauge(m_percent);
    }
}

} // namespace sauvnet
