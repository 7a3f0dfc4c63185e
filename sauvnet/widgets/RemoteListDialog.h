#pragma once

#include "core/Ports.h"
#include "core/SystemClock.h"
#include "store/FtpSession.h"
#include "transfer/DossierList.h"
#include "transfer/WorkflowPorts.h"

#include <QDialog>
#include <QElapsedTimer>
#include <functional>

class QPushButton;
class QSortFilterProxyModel;
class QStatusBar;
class QTreeView;

namespace sauvnet {

class Connectivity;
class DossierListModel;
struct RunState;

// The window shared by the two remote lists (backups, Tampon files): five sortable
// columns with the local state's image, "&OK" and "&Annuler", a status bar. The list is
// read once, at the first activation, with both buttons disabled and the window kept
// open meanwhile; double-clicking a row is "&OK". Shown modally, above its owner.
class RemoteListDialog : public QDialog, public ViewPort {
    Q_OBJECT
public:
    enum Button { Ok = 0, Annuler = 1 };

    // The window takes the model. chosen runs once a row was accepted ("&OK"), before the
    // window closes: it shows the choice on the form that opened the list.
    RemoteListDialog(RunState& state, Prompter& prompter, Connectivity& net, DossierListModel* model,
                     std::function<void()> chosen, QWidget* parent = nullptr);
    ~RemoteListDialog() override;

    QTreeView* listFich() const { return m_listFich; }
    QPushButton* bouton(int index) const { return m_bouton[index]; }
    QStatusBar* statBar() const { return m_statBar; }
    DossierListModel* model() const { return m_model; }
    bool activated() const { return m_activated; }
    void setTimeouts(const FtpTimeouts& timeouts) { m_timeouts = timeouts; }

    // ViewPort: the status bar, the hourglass while the list is read, the topmost band.
    void setStatus(const QString& text) override;
    void setProgressLabel(int, const QString&) override {}
    void setCaption(const QString& text) override { setWindowTitle(text); }
    void setGauge(int) override {}
    void setBusy(bool busy) override;
    void setTopmost(bool onTop) override;
    void yield() override;

    void reject() override;
    void done(int result) override;

protected:
    // The caption once the list is shown (it names the destination).
    virtual QString activatedCaption() const = 0;
    // Connects and reads the list, handing the rows to show; on a worker thread, with
    // ports that reach this window.
    virtual void readList(const WorkflowPorts& ports, const ShowRows& show) = 0;
    // "&OK" with the selected row, or none: true when the row may be taken (the run
    // state then holds it), false after saying why not.
    virtual bool take(const DossierRow* row) = 0;

    void showEvent(QShowEvent* event) override;
    RunState& state() const { return m_state; }
    Prompter& prompter() const { return m_prompter; }
    Connectivity& net() const { return m_net; }
    const FtpTimeouts& timeouts() const { return m_timeouts; }

private:
    void buildControls();
    void Form_Activate();
    void Bouton_Click(int index);
    const DossierRow* selectedRow() const;

    RunState& m_state;
    Prompter& m_prompter;
    Connectivity& m_net;
    FtpTimeouts m_timeouts;
    SystemClock m_clock;
    std::function<void()> m_chosen;
    DossierListModel* m_model = nullptr;
    QSortFilterProxyModel* m_sorted = nullptr;
    QTreeView* m_listFich = nullptr;
    QPushButton* m_bouton[2] = {};
    QStatusBar* m_statBar = nullptr;
    QElapsedTimer m_sinceYield;
    bool m_activated = false;
    bool m_reading = false; // the list is being read: the window cannot be closed
    bool m_waitCursor = false;
};

} // namespace sauvnet
