#pragma once

#include <QPointer>
#include <QProgressBar>

namespace sauvnet {

// The transfer gauge: a 0-100 bar that exists only while its form is busy. It is placed
// 8 pixels from the left, 20 pixels high, under the frame that holds the progress labels.
class ProgressGauge {
public:
    void create(QWidget* parent, int top, int width);
    // Places the bar under `frame` (its bottom + 100 twips), as wide as the frame.
    void createUnder(QWidget* parent, const QWidget* frame);
    void set(int percent); // no effect when there is no bar
    void destroy();        // harmless when there is none
    bool exists() const { return !m_bar.isNull(); }
    int value() const { return m_bar ? m_bar->value() : -1; }

private:
    QPointer<QProgressBar> m_bar;
};

} // namespace sauvnet
