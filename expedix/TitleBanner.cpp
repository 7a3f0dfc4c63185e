/*
 * Paints the launcher's banner into a pixmap sized for the screen's pixel ratio. It draws a
 * horizontal blue gradient, a sheet-and-arrow glyph at the left, then a bold heading with a
 * smaller caption under it to the glyph's right. Every size is derived from the banner height, so
 * the whole layout scales with it. DrawTitleBanner sets antialiasing on the painter and passes
 * that painter to drawSendGlyph.
 */
#include "expedix/TitleBanner.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace sauvnet {

namespace {
// A sheet of paper with an arrow leaving it: the file going out.
void drawSendGlyph(QPainter& p, const QRectF& box)
{
    // The sheet takes the left 55% of the box, which leaves the rest for the arrow head.
    const QRectF sheet(box.left(), box.top(), box.width() * 0.55, box.height());
    p.setPen(QPen(QColor(30, 60, 110), 1.2));
    p.setBrush(Qt::white);
    p.drawRect(sheet);
    for (int i = 1; i <= 4; ++i) {
        // The four lines sit at 1/6 to 4/6 of the sheet height, inset 4 px on each side; a 40 px
        // sheet gets them about 6.7, 13.3, 20 and 26.7 px below its top.
        const qreal y = sheet.top() + sheet.height() * i / 6.0;
        p.drawLine(QPointF(sheet.left() + 4, y), QPointF(sheet.right() - 4, y));
    }
    // The shaft is h tall and runs from the sheet's centre to 2h short of the right edge; the head
    // is 3h tall with its tip on the right edge at mid-height. Because the shaft starts over the
    // sheet, the arrow must be drawn after the sheet.
    QPainterPath arrow;
    const qreal midY = box.center().y();
    const qreal x0 = sheet.center().x();
    const qreal x1 = box.right();
    const qreal h = box.height() * 0.18;
    arrow.moveTo(x0, midY - h / 2);
    arrow.lineTo(x1 - 2 * h, midY - h / 2);
    arrow.lineTo(x1 - 2 * h, midY - 1.5 * h);
    arrow.lineTo(x1, midY);
    arrow.lineTo(x1 - 2 * h, midY + 1.5 * h);
    arrow.lineTo(x1 - 2 * h, midY + h / 2);
    arrow.lineTo(x0, midY + h / 2);
    arrow.closeSubpath();
    p.setBrush(QColor(240, 160, 40));
    p.drawPath(arrow);
}
} // namespace

QPixmap DrawTitleBanner(int width, int height, qreal devicePixelRatio)
{
    // The pixmap holds width×ratio by height×ratio device pixels, and setting the ratio lets all
    // later drawing use logical coordinates: 400×60 at ratio 2 is an 800×120 pixmap painted as
    // 400×60.
    QPixmap pixmap(QSize(width, height) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, width, 0);
    sky.setColorAt(0, QColor(22, 52, 102));
    sky.setColorAt(1, QColor(90, 140, 200));
    p.fillRect(QRect(0, 0, width, height), sky);

    // With height 60 the margin is 10, the glyph box is 66×40 at (10,10), and the text starts at x
    // = 66 + 20 = 86.
    const int margin = height / 6;
    drawSendGlyph(p, QRectF(margin, margin, height * 1.1, height - 2 * margin));

    const int left = int(height * 1.1) + 2 * margin;
    QFont heading = p.font();
    heading.setBold(true);
    heading.setPixelSize(height * 2 / 5);
    p.setFont(heading);
    p.setPen(Qt::white);
    // The heading fills the upper half and is aligned to its bottom, while the caption below is
    // aligned to its top, so the two meet near the middle.
    p.drawText(QRect(left, margin / 2, width - left, height / 2), Qt::AlignBottom | Qt::AlignLeft,
               QStringLiteral("Expedix"));
    QFont caption = p.font();
    caption.setBold(false);
    caption.setPixelSize(height / 4);
    p.setFont(caption);
    p.drawText(QRect(left, height / 2 + margin / 2, width - left, height / 2 - margin), Qt::AlignTop | Qt::AlignLeft,
               QStringLiteral("Transfert du fichier Tampon par Internet"));
    return pixmap;
}

} // namespace sauvnet
