/*
 * Small factories that create a configured child widget and return a pointer owned by the parent.
 * They set object names, tool tips and focus behaviour in one place. KeepRoomWhenHidden changes
 * the size policy of existing widgets so that hiding them leaves their space in the layout.
 */
#include "widgets/FormParts.h"

#include <QLabel>
#include <QLineEdit>

namespace sauvnet {

QPushButton* MakeButton(QWidget* parent, const QString& objectName, const QString& text, QStyle::StandardPixmap icon,
                        const QString& toolTip)
{
    auto* b = new QPushButton(parent->style()->standardIcon(icon), text, parent);
    b->setObjectName(objectName);
    b->setToolTip(toolTip);
    // Without this, a button inside a dialog could become the default button when it gets focus
    // and respond to Enter.
    b->setAutoDefault(false);
    return b;
}

QLabel* MakeLabel(QWidget* parent, const QString& objectName, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(objectName);
    return l;
}

QLineEdit* MakeDisplayBox(QWidget* parent, const QString& objectName)
{
    auto* t = new QLineEdit(parent);
    t->setObjectName(objectName);
    t->setReadOnly(true);
    return t;
}

QPushButton* MakeFocusSink(QWidget* parent)
{
    auto* b = new QPushButton(QStringLiteral("Dummy"), parent);
    b->setObjectName(QStringLiteral("Cmd4"));
    // Placed at negative coordinates outside the parent, the button is shown but out of sight.
    b->setGeometry(-200, -200, 10, 10);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus); // takes the focus when told, never by Tab
    return b;
}

QPushButton* MakeAboutIcon(QWidget* parent)
{
    // The empty text leaves an icon-only button whose meaning is given by the tool tip.
    return MakeButton(parent, QStringLiteral("Cmd3"), QString(), QStyle::SP_MessageBoxInformation,
                      QStringLiteral("A propos de BilvaronBAK"));
}

void KeepRoomWhenHidden(std::initializer_list<QWidget*> widgets)
{
    for (QWidget* w : widgets) {
        // The policy is copied, changed and set back because sizePolicy() returns a value, not a
        // reference.
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
}

} // namespace sauvnet
