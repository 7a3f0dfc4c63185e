#pragma once

#include <QPixmap>

// The banner across the top of the launcher, drawn in code.
QPixmap DrawTitleBanner(int width, int height, qreal devicePixelRatio = 1.0);
