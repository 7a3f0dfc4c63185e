/*
 * Draws the three list-row icons in code: a coloured disc with a white mark on top, one for each
 * LocalState. LocalStateIcon() builds all three on its first call and returns copies from a static
 * array, so the painting is done only once.
 */
#include "widgets/LocalStateIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace sauvnet {

namespace {

// Icons are 16 by 16 pixels; every coordinate in drawMark() is within this square.
constexpr int kSize = 16;

QColor discColour(LocalState state)
{
    switch (state) {
    case LocalState::SameTitle: return QColor(0x2e, 0x9e, 0x3e);
    case LocalState::OtherTitle: return QColor(0xe8, 0x8a, 0x10);
    case LocalState::Absent: break;
    }
    // Absent, and any value not covered above, gets the blue disc.
    return QColor(0x2a, 0x6f, 0xc9);
}

void drawMark(QPainter& p, LocalState state)
{
    QPen pen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    switch (state) {
    case LocalState::SameTitle:
        p.drawPolyline(QPolygonF({QPointF(4.5, 8.5), QPointF(7, 11), QPointF(11.5, 5)}));
        return;
    case LocalState::OtherTitle:
        p.drawLine(QPointF(8, 4), QPointF(8, 8.5));
        p.drawPoint(QPointF(8, 11.8));
        return;
    case LocalState::Absent:
        p.drawLine(QPointF(8, 4), QPointF(8, 11.5));
        p.drawPolyline(QPolygonF({QPointF(5, 8.5), QPointF(8, 11.5), QPointF(11, 8.5)}));
        return;
    }
}

QIcon drawIcon(LocalState state)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline is the disc colour darkened by factor 130 (about 30 percent darker), so the edge
    // stands out on a light list.
    p.setPen(discColour(state).darker(130));
    p.setBrush(discColour(state));
    // The rectangle is offset by half a pixel so the outline runs from 0.5 to 15.5 and stays
    // inside the 16-pixel pixmap.
    p.drawEllipse(QRectF(0.5, 0.5, kSize - 1, kSize - 1));
    drawMark(p, state);
    p.end();
    return QIcon(pixmap);
}

} // namespace

QIcon LocalStateIcon(LocalState state)
{
    // The array is indexed by the enum's integer value, so its order must match the order of
    // LocalState's values.
    static const QIcon icons[] = {drawIcon(LocalState::SameTitle), drawIcon(LocalState::OtherTitle),
                                  drawIcon(LocalState::Absent)};
    return icons[static_cast<int>(state)];
}

} // namespace sauvnet
