#include "widgets/Topmost.h"

#include <QWidget>

namespace sauvnet {

void SetTopmost(QWidget* window, bool onTop)
{
    if (!window || IsTopmost(window) == onTop)
        return;
    const bool visible = window->isVisible();
    const QRect geometry = window->geometry();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // Changing a window flag hides the window; put it back where it was.
    if (visible) {
        window->setGeometry(geometry);
        window->show();
    }
}

bool IsTopmost(const QWidget* window)
{
    return window && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void RunOutOfTop(QWidget* window, const std::function<void()>& show)
{
    const bool wasOnTop = IsTopmost(window);
    if (wasOnTop)
        SetTopmost(window, false);
    show();
    if (wasOnTop && window)
        SetTopmost(window, true);
}

} // namespace sauvnet
