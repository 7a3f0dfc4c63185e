#pragma once

#include <QDialog>

namespace sauvnet {

// frmAbout: the program's name, version and description; OK or Escape closes it.
class AboutForm : public QDialog {
    Q_OBJECT
public:
    explicit AboutForm(QWidget* parent = nullptr);
    // Shows the box modally; the owner leaves the topmost band meanwhile.
    static void showFor(QWidget* owner);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace sauvnet
