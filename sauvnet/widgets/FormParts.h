#pragma once

#include <QPushButton>
#include <QStyle>
#include <initializer_list>
class QLabel;
class QLineEdit;
class QWidget;

namespace sauvnet {

// Small builders shared by the forms, so that every window looks alike.
QPushButton* MakeButton(QWidget* parent, const QString& objectName, const QString& text, QStyle::StandardPixmap icon,
                        const QString& toolTip = QString());
QLabel* MakeLabel(QWidget* parent, const QString& objectName, const QString& text);
// A read-only text box that shows a value the user does not edit.
QLineEdit* MakeDisplayBox(QWidget* parent, const QString& objectName);
// The button that takes the focus at each click; present but never seen.
QPushButton* MakeFocusSink(QWidget* parent);
// The about box's button of the send and receive forms: an icon beside the destination.
QPushButton* MakeAboutIcon(QWidget* parent);
// Hidden while busy, these keep their room, so that nothing moves under the gauge.
void KeepRoomWhenHidden(std::initializer_list<QWidget*> widgets);

} // namespace sauvnet
