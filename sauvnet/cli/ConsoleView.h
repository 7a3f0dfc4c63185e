#pragma once

#include "cli/Console.h"
#include "core/Ports.h"

#include <QElapsedTimer>
#include <QString>

namespace sauvnet {

// The workflows' window on a console. On a terminal each new step of the status bar is
// a line on standard error and, while busy, one live line shows the progress labels under
// their titles, redrawn at most every kRedrawMs. Off a terminal nothing is written: the
// last status is kept for the final report.
class ConsoleView : public ViewPort {
public:
    static constexpr qint64 kRedrawMs = 100;

    ConsoleView(const Console& console, const Clock& clock);

    // LblTitre(0) of the action: "Envoyé :" or "Reçu :".
    void setFirstTitle(const QString& title) { m_firstTitle = title; }
    QString lastStatus() const { return m_status; }
    // The status was written out as it came (terminal).
    bool statusShown() const { return m_console.errIsTerminal; }

    void setStatus(const QString& text) override;
    void setProgressLabel(int index, const QString& text) override;
    void setCaption(const QString&) override {}
    void setGauge(int) override {}
    void setBusy(bool busy) override;
    void setTopmost(bool) override {}
    void yield() override;

    // "Envoyé : 45%  (120 Ko de 266 Ko)  Temps restant : 2 mn  Débit : 35,2 Ko/s"
    QString progressLine() const;

private:
    void drawProgress();
    void eraseProgress();

    const Console& m_console;
    const Clock& m_clock;
    QString m_firstTitle = QStringLiteral("Envoyé :");
    QString m_status;
    QString m_labels[3];
    bool m_busy = false;
    bool m_lineShown = false;
    qint64 m_lastDrawMs = -kRedrawMs;
    QElapsedTimer m_sinceYield;
};

} // namespace sauvnet
