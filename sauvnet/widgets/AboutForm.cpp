/*
 * Builds the about box: an icon on the left, the product title, version and description stacked
 * beside it, a sunken rule, then a right-aligned OK button. The constructor lays everything out
 * once and fixes the size. showFor() creates the box on the stack and runs it modally inside
 * RunOutOfTop. Escape is turned into accept(), so it closes exactly as OK does.
 */
#include "widgets/AboutForm.h"

#include "core/AppMode.h"
#include "widgets/Topmost.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace sauvnet {

namespace {
const QString kProductTitle = QStringLiteral("BilvaronBak");
const QString kDescription = QStringLiteral("Sauvegarde de Bilvaron sur Internet");

// Gives the label an object name so it can be found by name like the other controls.
QLabel* label(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}
} // namespace

AboutForm::AboutForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("À propos de ") + kProductTitle);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Only the title bar's close button remains; the "?" context-help button is removed.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("picIcon"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);

    QLabel* title = label(QStringLiteral("Lbl0"), kProductTitle, this);
    QFont big = title->font();
    // The title is half as large again as the default font, e.g. 9 pt becomes 13.5 pt, and bold.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    title->setFont(big);

    auto* texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(label(QStringLiteral("Lbl1"), QStringLiteral("Version ") + VersionText(), this));
    texts->addSpacing(8);
    texts->addWidget(label(QStringLiteral("Lbl2"), kDescription, this));
    texts->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(12);
    top->addLayout(texts, 1);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Cadre"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addLayout(top);
    layout->addWidget(line);
    layout->addLayout(buttons);
    // The box is fixed at its layout's preferred size but never narrower than 360 px, e.g. a hint
    // of 300x140 gives 360x140; the height always comes from the hint.
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
}

void AboutForm::keyPressEvent(QKeyEvent* event)
{
    // A plain QDialog would reject on Escape; here exec() returns Accepted whichever way the box
    // is closed.
    if (event->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AboutForm::showFor(QWidget* owner)
{
    // The box lives only inside the lambda, is parented to owner, and is destroyed as soon as
    // exec() returns.
    RunOutOfTop(owner, [owner] {
        AboutForm box(owner);
        box.exec();
    });
}

} // namespace sauvnet
