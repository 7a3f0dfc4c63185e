/*
 * Writes each status change, message and answer to the operation log, then passes it to the
 * wrapped view or prompter.
 */
#include "core/LoggedPorts.h"

#include "core/OperationLog.h"

namespace sauvnet {

void LoggingView::setStatus(const QString& text)
{
    // Only a new, non-empty status is logged; an empty one still becomes the last status, so a
    // text repeated after a clear is logged again.
    if (text != m_lastStatus && !text.isEmpty())
        m_log.write(QStringLiteral("étape : ") + text);
    m_lastStatus = text;
    m_inner.setStatus(text);
}

void LoggingPrompter::inform(const QString& text, const QString& title, Icon icon)
{
    m_log.write((icon == Icon::Information ? QStringLiteral("message : ") : QStringLiteral("avertissement : ")) + text);
    m_inner.inform(text, title, icon);
}

bool LoggingPrompter::confirm(const QString& text, const QString& title, bool cancelIsDefault)
{
    // Logged once the box has closed, so the answer follows the question, on a line of its own.
    const bool yes = m_inner.confirm(text, title, cancelIsDefault);
    m_log.write(QStringLiteral("question : ") + text + (yes ? QStringLiteral("\n-> oui") : QStringLiteral("\n-> non")));
    return yes;
}

} // namespace sauvnet
