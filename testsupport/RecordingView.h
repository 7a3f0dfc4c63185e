/*
 * A ViewPort double that appends each call's argument to a public list, so a test can compare the
 * whole sequence shown. yield counts its calls and runs the onYield hook, which lets a test act in
 * the middle of a workflow.
 */
#pragma once

#include "core/Ports.h"
#include "testsupport/QtPrinters.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace sauvnet {

// Records what a workflow shows, in order.
class RecordingView : public ViewPort {
public:
    void setStatus(const QString& text) override { statuses << text; }
    void setProgressLabel(int index, const QString& text) override
    {
        // There are only three label lists; an index outside 0..2 is dropped without a record.
        if (index >= 0 && index < 3)
            labels[index] << text;
    }
    void setCaption(const QString& text) override { captions << text; }
    void setGauge(int percent) override { gauge << percent; }
    void setBusy(bool busy) override { busyChanges << busy; }
    void setTopmost(bool onTop) override { topmost << onTop; }
    void yield() override
    {
        ++yields;
        if (onYield)
            onYield();
    }

    // Gives an empty string when no status was ever set.
    QString lastStatus() const { return statuses.isEmpty() ? QString() : statuses.last(); }

    QStringList statuses;
    std::array<QStringList, 3> labels;
    QStringList captions;
    QList<int> gauge;
    QList<bool> busyChanges;
    QList<bool> topmost;
    int yields = 0;
    std::function<void()> onYield; // what a user or the system does meanwhile
};

} // namespace sauvnet
