#pragma once

#include <QIcon>

// A small calculator drawn in code: body, display, a grid of keys.
QIcon CalculatorIcon();
