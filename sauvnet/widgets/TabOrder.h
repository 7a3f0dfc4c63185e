#pragma once

class QWidget;

namespace sauvnet {

// Chains the Tab stops of a laid-out window in reading order: row by row from the top,
// left to right within a row. Widgets hidden now keep their place in the chain.
void OrderTabsByPosition(QWidget* window);

} // namespace sauvnet
