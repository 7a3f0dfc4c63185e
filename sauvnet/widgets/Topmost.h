#pragma once

#include <functional>
class QWidget;

namespace sauvnet {

// Keeps a window above all others, or releases it, without moving or resizing it.
void SetTopmost(QWidget* window, bool onTop);
bool IsTopmost(const QWidget* window);
// Runs `show` (a modal box or form) with the window out of the topmost band, so that
// what it shows is not hidden behind it, and puts the window back afterwards.
void RunOutOfTop(QWidget* window, const std::function<void()>& show);

} // namespace sauvnet
