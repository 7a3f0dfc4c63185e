#pragma once

#include <QIcon>

namespace sauvnet {

// A small calculator drawn in code: body, display, a grid of keys.
QIcon CalculatorIcon();

} // namespace sauvnet
