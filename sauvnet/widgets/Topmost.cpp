#include "widgets/Topmost.h"

#include <QWidget>
#include <QWindow>

namespace sauvnet {

void SetTopmost(QWidget* window, bool onTop)
{
    if (!window || IsTopmost(window) == onTop)
        return;
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    // QWidget::setWindowFlags would destroy the native window and make a new one (a
    // flicker, and the window hidden meanwhile): the flag goes to the window in place.
    window->overrideWindowFlags(flags);
    if (QWindow* native = window->windowHandle())
        native->setFlags(flags);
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
