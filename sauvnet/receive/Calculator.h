#pragma once

#include <QString>
#include <QStringList>

namespace sauvnet {

// Starts the desktop's calculator, once: while the one it started still runs, asking
// again starts nothing more.
class CalculatorLauncher {
public:
    // Program names tried in order, looked up in `searchPaths` (PATH when empty).
    explicit CalculatorLauncher(QStringList candidates, QStringList searchPaths = {});
    // False when no calculator could be started.
    bool show();
    qint64 pid() const { return m_pid; }
    bool running() const; // the calculator it started has not ended

private:
    QStringList m_candidates;
    QStringList m_searchPaths;
    qint64 m_pid = 0;
};

QStringList DesktopCalculators(); // gnome-calculator, kcalc, galculator, xcalc

// The viewer's "Calculatrice": on Windows the system calculator, its window brought to
// the front when one titled `windowTitle` is open; elsewhere the desktop's calculator.
// Nothing is shown when none can be started.
void ShowCalculator(const QString& windowTitle, const QString& program);

} // namespace sauvnet
