#pragma once

#include "core/Ports.h"
#include "testsupport/QtPrinters.h"

#include <QList>
#include <QString>

namespace sauvnet {

// Answers message boxes from a script and records every box shown. A box that the
// script does not expect fails the running test.
class ScriptedPrompter : public Prompter {
public:
    struct Box {
        QString text;
        QString title;
        Icon icon = Icon::Information;
        bool question = false;
        bool cancelIsDefault = false;
    };

    // Queue the answer to the next question box (true = OK).
    ScriptedPrompter& answer(bool ok);
    // Allow the next information box (any text); the box is recorded.
    ScriptedPrompter& expectInfo();

    void inform(const QString& text, const QString& title, Icon icon) override;
    bool confirm(const QString& text, const QString& title, bool cancelIsDefault) override;

    const QList<Box>& boxes() const { return m_boxes; }
    QStringList texts() const;
    bool allAnswersUsed() const { return m_script.isEmpty(); }

private:
    enum class Step { Answer, Info };
    struct Entry {
        Step step;
        bool ok;
    };
    QList<Entry> m_script;
    QList<Box> m_boxes;
    bool m_failOnUnexpected = true;
};

} // namespace sauvnet
