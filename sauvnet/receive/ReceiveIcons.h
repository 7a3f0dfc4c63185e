#pragma once

#include <QStyle>

namespace sauvnet {

// The picture of "&Visualiser", which the viewer repeats at the top of its window.
inline constexpr QStyle::StandardPixmap kViewIcon = QStyle::SP_FileDialogContentsView;

} // namespace sauvnet
