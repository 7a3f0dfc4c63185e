/*
 * Runs the start-up and shutdown shared by the main forms and serves as the view their workflows
 * report to. load() takes the single-instance lock and lets StartRun refuse the run. It then fills
 * and selects the destination list from the settings file and calls the subclass's
 * initialiseForm() before writing the title file and going topmost; any refusal unloads and
 * returns false. unload() runs at most once and saves settings only if load() completed. While
 * busy, closing becomes a cancel offer, and runExclusive() keeps a second action from starting
 * while one runs.
 */
#include "widgets/MainFormBase.h"

#include "core/AgaCodes.h"
#include "core/IniFile.h"
#include "core/JobFile.h"
#include "core/LoggedPorts.h"
#include "core/OperationLog.h"
#include "core/Paths.h"
#include "core/ServerSettings.h"
#include "core/TitleFile.h"
#include "transfer/RunStart.h"
#include "widgets/ProgressFrame.h"
#include "widgets/SingleInstance.h"
#include "widgets/TabOrder.h"
#include "widgets/Topmost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QShortcut>
#include <QStatusBar>
#include <QVBoxLayout>

namespace sauvnet {

namespace {
// yield() pumps events at most once per 20 ms, e.g. a call after 5 ms does nothing, and one after
// 23 ms pumps and restarts the timer.
constexpr int kYieldEveryMs = 20;
}

MainFormBase::MainFormBase(RunState& state, Prompter& prompter, QString settingsSection, QWidget* parent)
    : QMainWindow(parent), m_state(state), m_prompter(prompter), m_section(std::move(settingsSection)),
      m_destCb(new QComboBox(this))
{
    m_destCb->setObjectName(QStringLiteral("DestCb"));
    statusBar()->setObjectName(QStringLiteral("StatBar"));
    statusBar()->setSizeGripEnabled(false);
    // Started here so that the first yield() already has a reference time.
    m_sinceYield.start();
}

MainFormBase::~MainFormBase() = default;

bool MainFormBase::load()
{
    setWindowTitle(m_state.AppTitle);
    m_instance = std::make_unique<SingleInstance>(QStringLiteral("Sauvnet"), m_state.ProgramDir);
    // Any outcome other than Taken ends loading: refuseStart() reports it and unloads.
    const ProgramLock::Outcome lock = m_instance->acquire();
    if (lock != ProgramLock::Outcome::Taken) {
        refuseStart(lock);
        return false;
    }
    // Each line StartRun reports is written to the operation log and also shown to the user.
    const auto tell = [this](const QString& line) {
        OperationLog(m_state.ProgramDir, QStringLiteral("Sauvnet")).write(line);
        m_prompter.inform(line, m_state.AppTitle, Prompter::Icon::Information);
    };
    // A non-empty text means the run may not start; it is shown, the form unloads, and the window
    // is not to be shown.
    if (const QString refusal = StartRun(m_state, tell); !refusal.isEmpty()) {
        m_prompter.inform(refusal, m_state.AppTitle, Prompter::Icon::Information);
        unload();
        return false;
    }

    fillDestinationList();
    // A stored text that is no destination is not taken: the list then shows "HorsAGA".
    m_state.AgaDest = StoredAgaDest(m_state.files().settings(), m_section).value_or(kNoAga);
    // Calling destinationChanged() once here lets the subclass set its tips and buttons as if the
    // stored destination had just been chosen.
    showDestination();
    updateDestinationTip();
    destinationChanged();

    initialiseForm();

    WriteTitleFile(m_state.DossierPath, m_state.DossierTitle);
    // AutoDialed is reset and m_loaded set only once every start-up step has succeeded; from this
    // point unload() will save settings.
    m_state.AutoDialed = false;
    m_loaded = true;
    // Tab order is set after initialiseForm() so that it covers the controls the subclass created.
    OrderTabsByPosition(this);
    sauvnet::SetTopmost(this, true);
    return true;
}

void MainFormBase::refuseStart(ProgramLock::Outcome lock)
{
    if (lock == ProgramLock::Outcome::HeldElsewhere) {
        m_prompter.inform(kAlreadyRunningText, m_state.AppTitle, Prompter::Icon::Information);
        // The caption is cleared before the other instance is activated by that same title.
        setWindowTitle(QString());
        m_instance->activateOther(m_state.AppTitle);
    } else {
        m_prompter.inform(LockFailedText(m_state.ProgramDir), m_state.AppTitle, Prompter::Icon::Exclamation);
    }
    // The lock is released before unload(); because m_loaded is still false, unload() saves
    // nothing and only deletes the job file.
    m_instance.reset();
    unload();
}

void MainFormBase::fillDestinationList()
{
    // The blocker stops the clear and the refill from emitting change signals to anything
    // connected to the list.
    const QSignalBlocker block(m_destCb);
    m_destCb->clear();
    m_destCb->addItems(AgaCodeList());
    // UniqueConnection keeps repeated calls from connecting the handler twice. activated fires
    // only on a user choice, never on the programmatic changes above.
    connect(m_destCb, &QComboBox::activated, this, &MainFormBase::onDestinationChosen, Qt::UniqueConnection);
}

void MainFormBase::showDestination()
{
    const QSignalBlocker block(m_destCb);
    const QString text = AgaDisplayText(m_state.AgaDest);
    // A stored code that the list does not offer is kept and shown as it is.
    if (m_destCb->findText(text) < 0)
        m_destCb->addItem(text);
    m_destCb->setCurrentText(text);
}

void MainFormBase::onDestinationChosen(int index)
{
    // The displayed item text is turned back into a code before it is stored in the run state.
    m_state.AgaDest = AgaCodeFromDisplay(m_destCb->itemText(index));
    updateDestinationTip();
    destinationChanged();
}

void MainFormBase::updateDestinationTip()
{
    m_destCb->setToolTip(m_state.AgaDest == kNoAga
                             ? QStringLiteral("Documents comptables non destinés à une Aga")
                             : QStringLiteral("Documents comptables destinés à l'") + m_state.AgaDest);
}

void MainFormBase::closeEvent(QCloseEvent* event)
{
    // While busy the window stays open; the close only leads to the cancel question.
    if (m_busy) {
        event->ignore();
        offerCancel();
        return;
    }
    unload();
    event->accept();
}

void MainFormBase::unload()
{
    // Close events and a refused start both come here; the flag makes every call after the first
    // do nothing.
    if (m_unloaded)
        return;
    m_unloaded = true;
    sauvnet::SetTopmost(this, false);
    // A form that never finished loading has no destination of its own to save.
    if (m_loaded) {
        saveSettings();
        WriteIni(m_state.files().settings(), m_section, kAgaDestKey, m_state.AgaDest);
    }
    DeleteJobFile(m_state.ProgramDir);
}

void MainFormBase::keyPressEvent(QKeyEvent* event)
{
    auto* button = qobject_cast<QAbstractButton*>(focusWidget());
    // Enter or Return on a focused, enabled button clicks it with the visible press; any other key
    // gets the default handling.
    if (button && button->isEnabled() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        button->animateClick();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainFormBase::offerCancel()
{
    // The guard skips the question when idle, when cancel is already raised, or when the question
    // is already open. While the confirm box waits, Escape and Annuler can arrive again.
    if (!m_busy || m_state.Cancel.raised() || m_offeringCancel)
        return;
    m_offeringCancel = true;
    if (m_prompter.confirm(QStringLiteral("Voulez-vous arrêter le transfert en cours ?"), m_state.AppTitle, true))
        m_state.Cancel.raise();
    m_offeringCancel = false;
}

ProgressFrame* MainFormBase::buildProgressFrame(QWidget* parent)
{
    m_progress = new ProgressFrame(parent);
    connect(m_progress, &ProgressFrame::cancelRequested, this, &MainFormBase::offerCancel);
    // The shortcut belongs to the window, so Escape reaches offerCancel() whenever the window has
    // focus; offerCancel() ignores it when idle.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &MainFormBase::offerCancel);
    for (int i = 0; i < 3; ++i)
        m_progressLbl[i] = m_progress->value(i);
    return m_progress;
}

void MainFormBase::switchProgress(bool busy)
{
    if (busy)
        m_gauge.createUnder(this, m_progress);
    else
        m_gauge.destroy();
    m_progress->setActive(busy);
}

void MainFormBase::setStatus(const QString& text)
{
    statusBar()->showMessage(text);
}

void MainFormBase::setProgressLabel(int index, const QString& text)
{
    // Indexes outside 0-2, or labels not yet built, are ignored.
    if (index >= 0 && index < 3 && m_progressLbl[index])
        m_progressLbl[index]->setText(text);
}

void MainFormBase::setCaption(const QString& text)
{
    setWindowTitle(text);
}

void MainFormBase::setGauge(int percent)
{
    m_gauge.set(percent);
}

void MainFormBase::setBusy(bool busy)
{
    // Lowering the flag at the start keeps a cancel raised during the previous operation from
    // stopping the new one.
    if (busy)
        m_state.Cancel.lower(); // each operation starts afresh
    m_busy = busy;
    applyBusy(busy);
    // Pumping events here makes the switched controls show before the work begins; the timer
    // restart gives the next yield() a full 20 ms.
    QCoreApplication::processEvents();
    m_sinceYield.restart();
}

void MainFormBase::layOutColumn(QWidget* central, QLayout* top, QWidget* dossier, QLayout* buttons, int width)
{
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(top);
    layout->addWidget(dossier);
    layout->addWidget(m_progress);
    // The gauge needs 7 px of gap plus 20 px of height, which fits in these 30 px.
    layout->addSpacing(30); // room for the gauge
    layout->addLayout(buttons);
    // The width is the caller's; the height is the layout's preferred one.
    resize(width, sizeHint().height());
}

WorkflowPorts MainFormBase::ports()
{
    // The workflow gets the raw form and prompter here, without the logging wrappers that
    // runWorkflow() uses.
    return WorkflowPorts{m_state, *this, m_prompter, m_net, m_clock, m_timeouts};
}

bool MainFormBase::runExclusive(const std::function<void()>& action)
{
    if (m_running)
        return false;
    m_running = true;
    ++m_runCount;
    // The guard resets the flag even if action throws; refused calls are not counted in
    // m_runCount.
    const auto done = qScopeGuard([this] { m_running = false; });
    action();
    return true;
}

bool MainFormBase::runWorkflow(const Workflow& work)
{
    return runExclusive([&] {
        const OperationLog log(m_state.ProgramDir, QStringLiteral("Sauvnet"));
        log.write(OperationStartText(m_state));
        LoggingView view(*this, log);
        LoggingPrompter prompter(m_prompter, log);
        // m_state.log points at a log on this stack frame, and the guard clears it on every exit,
        // so the run state never holds it once the workflow returns.
        m_state.log = &log;
        const auto forget = qScopeGuard([this] { m_state.log = nullptr; });
        RunOnWorker(WorkflowPorts{m_state, view, prompter, m_net, m_clock, m_timeouts}, work);
    });
}

void MainFormBase::setTopmost(bool onTop)
{
    sauvnet::SetTopmost(this, onTop);
}

void MainFormBase::yield()
{
    // Calls from tight loops are cheap: under 20 ms since the last pump they return at once.
    if (m_sinceYield.elapsed() < kYieldEveryMs)
        return;
    QCoreApplication::processEvents();
    m_sinceYield.restart();
}

} // namespace sauvnet
