/*
 * Shows the prompter's messages and questions as QMessageBox dialogs owned by m_owner and kept on
 * top, each run modally inside RunOutOfTop. confirm() returns true only for an Ok answer.
 */
#include "widgets/QtPrompter.h"

#include "widgets/Topmost.h"

#include <QMessageBox>
#include <QPushButton>

namespace sauvnet {

namespace {
QMessageBox::Icon toQt(Prompter::Icon icon)
{
    switch (icon) {
    case Prompter::Icon::Exclamation: return QMessageBox::Warning;
    case Prompter::Icon::Question: return QMessageBox::Question;
    case Prompter::Icon::Critical: return QMessageBox::Critical;
    // Information, and any value not listed, uses the information icon.
    case Prompter::Icon::Information: break;
    }
    return QMessageBox::Information;
}

} // namespace

void QtPrompter::inform(const QString& text, const QString& title, Icon icon)
{
    QMessageBox box(toQt(icon), title, text, QMessageBox::Ok, m_owner);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    RunOutOfTop(m_owner, [&box] { box.exec(); });
}

bool QtPrompter::confirm(const QString& text, const QString& title, bool cancelIsDefault)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Ok | QMessageBox::Cancel, m_owner);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Button texts are set explicitly, so they read "OK" and "Annuler" whatever Qt translation is
    // installed.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Annuler"));
    box.setDefaultButton(cancelIsDefault ? QMessageBox::Cancel : QMessageBox::Ok);
    // Only an exec() result of Ok gives true; anything else, including this starting value, counts
    // as a refusal.
    int answer = QMessageBox::Cancel;
    RunOutOfTop(m_owner, [&] { answer = box.exec(); });
    return answer == QMessageBox::Ok;
}

} // namespace sauvnet
