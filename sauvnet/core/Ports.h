#pragma once

#include <QDateTime>
#include <QString>

namespace sauvnet {

// What a workflow may ask of the window that runs it. Forms implement it; tests record it.
class ViewPort {
public:
    virtual ~ViewPort() = default;
    virtual void setStatus(const QString& text) = 0;                   // status bar, simple text
    virtual void setProgressLabel(int index, const QString& text) = 0; // ProgressLbl(0..2)
    virtual void setCaption(const QString& text) = 0;                  // window title
    // 0-100, or kGaugeWaiting while the step has no measure (a connection being made);
    // ignored without a gauge.
    virtual void setGauge(int percent) = 0;
    static constexpr int kGaugeWaiting = -1;
    virtual void setBusy(bool busy) = 0;
    virtual void setTopmost(bool onTop) = 0;
    // Lets pending window events run; callers may call it often, implementations throttle.
    virtual void yield() = 0;
};

// Message boxes. Every box carries a title; questions are OK/Cancel.
class Prompter {
public:
    enum class Icon { Information, Exclamation, Question, Critical };
    virtual ~Prompter() = default;
    virtual void inform(const QString& text, const QString& title, Icon icon) = 0;
    // Returns true for OK. cancelIsDefault puts the default on Cancel (the second of two
    // confirmations of a destructive action).
    virtual bool confirm(const QString& text, const QString& title, bool cancelIsDefault) = 0;
};

// A destructive or overwriting action asks twice, in OK/Cancel boxes; the second one has
// Cancel as its default button.
inline bool ConfirmTwice(Prompter& prompter, const QString& first, const QString& second, const QString& title)
{
    return prompter.confirm(first, title, false) && prompter.confirm(second, title, true);
}

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0; // local time
    virtual double secondsSinceMidnight() const = 0;
    virtual qint64 monotonicMs() const = 0; // for throttling repaints, never for display
};

} // namespace sauvnet
