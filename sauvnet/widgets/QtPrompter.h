#pragma once

#include "core/Ports.h"

#include <QPointer>
#include <QWidget>

namespace sauvnet {

// Message boxes of the program. While a box is in front, the owner window leaves the
// topmost band so that the box is not hidden behind it, and returns afterwards.
class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget* owner = nullptr) : m_owner(owner) {}
    void setOwner(QWidget* owner) { m_owner = owner; }
    void inform(const QString& text, const QString& title, Icon icon) override;
    bool confirm(const QString& text, const QString& title, bool cancelIsDefault) override;

private:
    QPointer<QWidget> m_owner;
};

} // namespace sauvnet
