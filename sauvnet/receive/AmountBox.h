#pragma once

#include <QLineEdit>

namespace sauvnet {

// A read-only, right-aligned box for a total. A total must show whole: a box too narrow
// for it would show only its last digits, so the text is set in a smaller font until it
// fits, again whenever the box is resized.
class AmountBox : public QLineEdit {
    Q_OBJECT
public:
    explicit AmountBox(QWidget* parent = nullptr);
    void setAmount(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();
};

} // namespace sauvnet
