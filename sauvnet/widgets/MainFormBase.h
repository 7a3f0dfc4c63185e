#pragma once

#include "core/Ports.h"
#include "core/ProgramLock.h"
#include "core/RunState.h"
#include "core/SystemClock.h"
#include "store/Connectivity.h"
#include "transfer/WorkflowPorts.h"
#include "widgets/ProgressGauge.h"
#include "widgets/WorkerRun.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <functional>
#include <memory>
class QComboBox;
class QLabel;

namespace sauvnet {

class ProgressFrame;
class SingleInstance;

// The start-up and unload steps shared by the three main forms (backup, send, receive),
// and the view port that their workflows drive.
//
// load() runs, in order: caption, single instance, server settings, destination list,
// settings file and destination, the form's own initialisation, title file, topmost.
// Closing runs the unload steps once: the form's own settings, the destination saved in
// its section, the job file deleted. While busy, the close box, the progress area's
// "Annuler" button and the escape key offer to cancel the running operation.
//
// The form owns the host's services (connectivity, clock, time-outs) and gives every
// workflow the same ports; runExclusive() keeps a click from starting a second action
// while one runs.
class MainFormBase : public QMainWindow, public ViewPort {
    Q_OBJECT
public:
    MainFormBase(RunState& state, Prompter& prompter, QString settingsSection, QWidget* parent = nullptr);
    ~MainFormBase() override;

    // False when the form must not be shown (another instance runs, or no server settings).
    bool load();

    RunState& state() { return m_state; }
    Prompter& prompter() { return m_prompter; }
    QComboBox* destCb() const { return m_destCb; }
    bool isBusy() const { return m_busy; }

    // What the form's workflows run with: the run's state, this window, its prompter and
    // the host's services.
    WorkflowPorts ports();
    Connectivity& connectivity() { return m_net; }
    const FtpTimeouts& timeouts() const { return m_timeouts; }
    void setTimeouts(const FtpTimeouts& timeouts) { m_timeouts = timeouts; }

    // Runs action unless another one started this way is still running (a click that
    // arrives while a transfer yields to the window); false when it was refused.
    bool runExclusive(const std::function<void()>& action);
    // Runs work exclusively on a worker thread with this form's ports (WorkerRun.h).
    bool runWorkflow(const Workflow& work);
    bool isRunning() const { return m_running; }
    // How many actions ran since the window opened.
    int runCount() const { return m_runCount; }
    ProgressFrame* progressFrame() const { return m_progress; }

    // ViewPort
    void setStatus(const QString& text) override;
    void setProgressLabel(int index, const QString& text) override;
    void setCaption(const QString& text) override;
    void setGauge(int percent) override;
    void setBusy(bool busy) override;
    void setTopmost(bool onTop) override;
    void yield() override;

protected:
    // The form's own initialisation (reads the further job-file lines).
    virtual void initialiseForm() = 0;
    // After the destination changed (by the list or at start-up): tool tips, buttons.
    virtual void destinationChanged() {}
    // Busy switching of the form's controls (labels, buttons, gauge).
    virtual void applyBusy(bool busy) = 0;
    // Form's own settings, written when it unloads.
    virtual void saveSettings() {}
    // The labels that setProgressLabel() writes; the form fills them at construction.
    QLabel* m_progressLbl[3] = {nullptr, nullptr, nullptr};
    // The progress frame, its values being the labels above.
    ProgressFrame* buildProgressFrame(QWidget* parent);
    // The send and receive forms' layout, top to bottom: the destination row, the dossier
    // frame, the progress frame with room for the gauge, the buttons.
    void layOutColumn(QWidget* central, QLayout* top, QWidget* dossier, QLayout* buttons, int width);
    // Progress lines and gauge shown while busy, gone when idle.
    void switchProgress(bool busy);
    ProgressFrame* m_progress = nullptr;
    ProgressGauge m_gauge;

    void closeEvent(QCloseEvent* event) override;
    // Enter or Return presses the focused button, as on the system the forms come from.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Asks once, then raises the run's cancel flag; the operation stops at its next check.
    void offerCancel();
    // Another run holds the program folder, or it cannot be locked: says so and unloads.
    void refuseStart(ProgramLock::Outcome lock);
    void fillDestinationList();
    void onDestinationChosen(int index);
    void showDestination();
    void updateDestinationTip();
    void unload();

    RunState& m_state;
    Prompter& m_prompter;
    QString m_section;
    QComboBox* m_destCb;
    std::unique_ptr<SingleInstance> m_instance;
    PermanentConnectivity m_net;
    SystemClock m_clock;
    FtpTimeouts m_timeouts;
    QElapsedTimer m_sinceYield;
    bool m_busy = false;
    bool m_running = false;
    int m_runCount = 0;
    bool m_offeringCancel = false;
    bool m_loaded = false;
    bool m_unloaded = false;
};

} // namespace sauvnet
