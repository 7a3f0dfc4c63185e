/*
 * Each box is recorded first, then the front script entry is consumed only when its kind matches
 * the box. An empty script or a mismatch adds a test failure and leaves the script as it was.
 */
#include "testsupport/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace sauvnet {

ScriptedPrompter& ScriptedPrompter::answer(bool ok)
{
    m_script.append({Step::Answer, ok});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectInfo()
{
    m_script.append({Step::Info, true});
    return *this;
}

void ScriptedPrompter::inform(const QString& text, const QString& title, Icon icon)
{
    // The box is recorded even when unexpected, so boxes() lists every box shown.
    m_boxes.append({text, title, icon, false, false});
    if (m_script.isEmpty() || m_script.first().step != Step::Info) {
        ADD_FAILURE() << "unexpected message box: " << text.toStdString();
        return;
    }
    m_script.removeFirst();
}

bool ScriptedPrompter::confirm(const QString& text, const QString& title, bool cancelIsDefault)
{
    m_boxes.append({text, title, Icon::Question, true, cancelIsDefault});
    if (m_script.isEmpty() || m_script.first().step != Step::Answer) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        // An unexpected question is answered as cancel.
        return false;
    }
    return m_script.takeFirst().ok;
}

QStringList ScriptedPrompter::texts() const
{
    QStringList out;
    for (const Box& b : m_boxes)
        out << b.text;
    return out;
}

} // namespace sauvnet
