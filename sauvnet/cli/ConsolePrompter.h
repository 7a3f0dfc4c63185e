#pragma once

#include "cli/Console.h"
#include "core/Ports.h"

#include <QStringList>

namespace sauvnet {

// The workflows' message boxes on a console. Messages are kept for the final report
// (standard output on success, standard error on failure). A question is answered by
// --oui, or asked on the terminal with "[o/N]" (anything but "o" or "oui" is No); with
// neither, the answer is No.
class ConsolePrompter : public Prompter {
public:
    ConsolePrompter(const Console& console, bool assumeYes) : m_console(console), m_assumeYes(assumeYes) {}

    const QStringList& messages() const { return m_messages; }

    void inform(const QString& text, const QString& title, Icon icon) override;
    bool confirm(const QString& text, const QString& title, bool cancelIsDefault) override;

private:
    const Console& m_console;
    const bool m_assumeYes;
    QStringList m_messages;
};

} // namespace sauvnet
