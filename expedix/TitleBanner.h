#pragma once

#include <QPixmap>

namespace sauvnet {

// The banner across the top of the launcher, drawn in code.
QPixmap DrawTitleBanner(int width, int height, qreal devicePixelRatio = 1.0);

} // namespace sauvnet
