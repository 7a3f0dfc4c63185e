#pragma once

#include <QChar>
#include <QString>

#include <optional>
class QFileDialog;
class QWidget;

namespace sauvnet {

// The Tampon selection dialog: Qt's own dialog (not the platform's) so that its folder
// label and confirm button can carry our texts; list view; any name may be typed, the
// caller checks it.
void SetUpTamponDialog(QFileDialog& dialog, const QString& current, QChar separator);
// Runs the dialog modally, starting at the folder and name of `current`; the chosen path
// in native form, or nothing when cancelled.
std::optional<QString> AskTamponPath(QWidget* owner, const QString& current);

} // namespace sauvnet
