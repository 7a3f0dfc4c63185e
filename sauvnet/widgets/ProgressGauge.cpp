/*
 * Manages the transfer progress bar as a child widget created on demand and deleted when idle. A
 * QPointer tracks it, so if the parent deletes the bar first the pointer becomes null and set(),
 * value() and destroy() see no bar.
 */
#include "widgets/ProgressGauge.h"

#include "core/Ports.h"

#include <QScreen>
#include <QWidget>

namespace sauvnet {

namespace {
constexpr int kLeft = 8;
constexpr int kHeight = 20;
// A conversion of 15 twips per pixel, the ratio at 96 dpi.
constexpr int kTwipsPerPixel = 15; // 96 dpi
constexpr int kGapTwips = 100;
} // namespace

void ProgressGauge::create(QWidget* parent, int top, int width)
{
    // Destroying first means repeated calls never leave two bars.
    destroy();
    m_bar = new QProgressBar(parent);
    m_bar->setObjectName(QStringLiteral("ProgressBar"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_bar->setGeometry(kLeft, top, width, kHeight);
    m_bar->show();
}

void ProgressGauge::createUnder(QWidget* parent, const QWidget* frame)
{
    const QPoint bottomLeft = frame->mapTo(parent, QPoint(0, frame->height()));
    // 100 twips is converted to pixels with rounding: (100 + 7) / 15 = 7 px below the frame's
    // bottom edge, mapped into parent coordinates.
    const int top = bottomLeft.y() + (kGapTwips + kTwipsPerPixel / 2) / kTwipsPerPixel;
    create(parent, top, frame->width());
}

void ProgressGauge::set(int percent)
{
    if (!m_bar)
        return;
    // An empty range makes the bar show activity without a value.
    const bool waiting = percent == ViewPort::kGaugeWaiting;
    // A range of 0-0 makes the bar show a busy animation; the next real percent restores 0-100.
    m_bar->setRange(0, waiting ? 0 : 100);
    if (!waiting)
        m_bar->setValue(qBound(0, percent, 100));
}

void ProgressGauge::destroy()
{
    // Deleting a null pointer does nothing, so this also works when there is no bar.
    delete m_bar.data();
    m_bar.clear();
}

} // namespace sauvnet
