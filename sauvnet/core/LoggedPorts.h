/*
 * Wrappers over ViewPort and Prompter that hold references to the wrapped object and to the log,
 * which must therefore outlive them. Only status, inform and confirm are logged; every other call
 * passes straight through.
 */
#pragma once

#include "core/Ports.h"

namespace sauvnet {

class OperationLog;

// The view and prompter of an operation, writing its steps (status texts), messages and
// answers to the log on their way.
class LoggingView : public ViewPort {
public:
    LoggingView(ViewPort& inner, const OperationLog& log) : m_inner(inner), m_log(log) {}
    void setStatus(const QString& text) override;
    void setProgressLabel(int index, const QString& text) override { m_inner.setProgressLabel(index, text); }
    void setCaption(const QString& text) override { m_inner.setCaption(text); }
    void setGauge(int percent) override { m_inner.setGauge(percent); }
    void setBusy(bool busy) override { m_inner.setBusy(busy); }
    void setTopmost(bool onTop) override { m_inner.setTopmost(onTop); }
    void yield() override { m_inner.yield(); }

private:
    ViewPort& m_inner;
    const OperationLog& m_log;
    // The last status passed on, empty ones included, compared so that the same step is not logged
    // twice in a row.
    QString m_lastStatus;
};

class LoggingPrompter : public Prompter {
public:
    LoggingPrompter(Prompter& inner, const OperationLog& log) : m_inner(inner), m_log(log) {}
    void inform(const QString& text, const QString& title, Icon icon) override;
    bool confirm(const QString& text, const QString& title, bool cancelIsDefault) override;

private:
    Prompter& m_inner;
    const OperationLog& m_log;
};

} // namespace sauvnet
