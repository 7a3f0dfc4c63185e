/*
 * Message boxes on a console: information is collected for later, and questions are answered by
 * --oui, by the terminal, or else No.
 */
#include "cli/ConsolePrompter.h"

namespace sauvnet {

// Title and icon are dropped; only the text is kept, already in console lines.
void ConsolePrompter::inform(const QString& text, const QString&, Icon)
{
    m_messages.append(ConsoleLines(text));
}

bool ConsolePrompter::confirm(const QString& text, const QString&, bool)
{
    if (m_assumeYes)
        return true;
    // Without a terminal on standard input nobody can answer, so the answer is No.
    if (!m_console.in)
        return false;
    Write(m_console.err, ConsoleLines(text) + QStringLiteral("[o/N] "));
    // The answer is trimmed and lower-cased, so " OUI " counts as yes.
    const QString answer = QString::fromLocal8Bit(m_console.in->readLine()).trimmed().toLower();
    return answer == QLatin1String("o") || answer == QLatin1String("oui");
}

} // namespace sauvnet
