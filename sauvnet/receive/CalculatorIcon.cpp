/*
 * Paints a calculator on a 32-unit grid scaled to each size. The icon holds 16, 24 and 32 pixel
 * pixmaps, so Qt can use the nearest size for the place it is drawn.
 */
#include "receive/CalculatorIcon.h"

#include <QPainter>
#include <QPixmap>

namespace sauvnet {

namespace {
QPixmap draw(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // All coordinates below are in 32ths of the size, so every pixmap has the same shapes.
    p.scale(size / 32.0, size / 32.0);
    p.setPen(QPen(QColor(60, 60, 70), 1.5));
    p.setBrush(QColor(200, 205, 215));
    p.drawRoundedRect(QRectF(5, 1.5, 22, 29), 3, 3);
    p.setBrush(QColor(190, 230, 190));
    p.drawRect(QRectF(8, 4.5, 16, 6));
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col) {
            // Twelve keys in 4 rows of 3; only the bottom right one is orange.
            p.setBrush(row == 3 && col == 2 ? QColor(220, 120, 60) : QColor(80, 85, 100));
            p.drawRect(QRectF(8 + col * 6, 13 + row * 4.3, 4, 3));
        }
    return pm;
}
} // namespace

QIcon CalculatorIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32})
        icon.addPixmap(draw(size));
    return icon;
}

} // namespace sauvnet
