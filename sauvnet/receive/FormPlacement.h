#pragma once

#include <QString>
class QWidget;

namespace sauvnet {

// Window placement kept in Sauvnet.ini: "WindowState" (0 normal, 1 minimised,
// 2 maximised) and, written only from the normal state, "Left", "Top", "Height" and
// "Width" in twips of the whole window.
enum class PlacementMode { Restore = 0, Save = 1 };
void FormPlacement(const QString& iniPath, const QString& section, QWidget* form, PlacementMode mode);

} // namespace sauvnet
