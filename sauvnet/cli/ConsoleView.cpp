/*
 * Status and progress on standard error. Each new status is written as its own line. The progress
 * line is drawn in place with a carriage return and an erase-to-end escape, throttled by the
 * clock. It is erased before each status line and when busy ends. yield pumps the Qt event loop at
 * most every kYieldEveryMs.
 */
#include "cli/ConsoleView.h"

#include <QCoreApplication>

namespace sauvnet {

namespace {
// The event loop runs at most once per this many milliseconds, so frequent yield calls cost
// little.
constexpr qint64 kYieldEveryMs = 20;
const QString kEraseLine = QStringLiteral("\r\x1b[K");
} // namespace

ConsoleView::ConsoleView(const Console& console, const Clock& clock) : m_console(console), m_clock(clock)
{
    m_sinceYield.start();
}

void ConsoleView::setStatus(const QString& text)
{
    // A repeated status is ignored, so no duplicate line is written.
    if (text == m_status)
        return;
    m_status = text;
    if (!m_console.errIsTerminal || text.isEmpty())
        return;
    // The live line is erased first, so the status line starts at column 0 instead of mixing with
    // the progress text.
    eraseProgress();
    Write(m_console.err, text + u'\n');
}

void ConsoleView::setProgressLabel(int index, const QString& text)
{
    // Only three labels exist: 0 is the percentage, 1 the time left, 2 the rate.
    if (index < 0 || index > 2)
        return;
    m_labels[index] = text;
    // The percentage comes last in each painting of the progress texts: the line is
    // redrawn with it, so that it always shows one moment.
    if (index != 0 || !m_busy || !m_console.errIsTerminal || text.isEmpty())
        return;
    const qint64 now = m_clock.monotonicMs();
    // m_lastDrawMs starts at -kRedrawMs, so a first draw at time 0 or later passes. Example: with
    // draws asked at 0, 50 and 120 ms, the one at 50 is skipped and the one at 120 is drawn.
    if (now - m_lastDrawMs < kRedrawMs)
        return;
    m_lastDrawMs = now;
    drawProgress();
}

void ConsoleView::setBusy(bool busy)
{
    m_busy = busy;
    // Labels are cleared on every change, so a new operation's line never shows the previous one's
    // figures.
    for (QString& label : m_labels)
        label.clear();
    if (!busy)
        eraseProgress();
}

void ConsoleView::yield()
{
    if (m_sinceYield.elapsed() < kYieldEveryMs)
        return;
    m_sinceYield.restart();
    QCoreApplication::processEvents();
}

QString ConsoleView::progressLine() const
{
    return m_firstTitle + u' ' + m_labels[0] + QStringLiteral("  Temps restant : ") + m_labels[1]
           + QStringLiteral("  Débit : ") + m_labels[2];
}

void ConsoleView::drawProgress()
{
    // No newline is written: the line stays open for the next redraw or erase.
    Write(m_console.err, kEraseLine + progressLine());
    m_lineShown = true;
}

void ConsoleView::eraseProgress()
{
    if (!m_lineShown)
        return;
    Write(m_console.err, kEraseLine);
    m_lineShown = false;
}

} // namespace sauvnet
