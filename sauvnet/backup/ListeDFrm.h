#pragma once

#include "FtpSession.h"
#include "Ports.h"

#include <QDialog>
#include <QElapsedTimer>
#include <functional>

class Connectivity;
class DossierListModel;
class QPushButton;
class QSortFilterProxyModel;
class QStatusBar;
class QTreeView;
struct DossierRow;
struct RunState;

// "Liste des Dossiers sur Internet": every backup of the current destination, compared
// with this computer's dossiers; choosing one makes it the backup form's dossier. Shown
// modally; the list is read once, at the first activation.
class ListeDFrm : public QDialog, public ViewPort {
    Q_OBJECT
public:
    enum Button { Ok = 0, Annuler = 1 };

    // initialiseCompta shows the chosen dossier on the backup form.
    ListeDFrm(RunState& state, Prompter& prompter, Connectivity& net, std::function<void()> initialiseCompta,
              QWidget* parent = nullptr);
    ~ListeDFrm() override;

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
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void Form_Activate();
    void Bouton_Click(int index);
    void ValidateSelection();
    const DossierRow* selectedRow() const;

    RunState& m_state;
    Prompter& m_prompter;
    Connectivity& m_net;
    std::function<void()> m_initialiseCompta;
    FtpTimeouts m_timeouts;
    DossierListModel* m_model = nullptr;
    QSortFilterProxyModel* m_sorted = nullptr;
    QTreeView* m_listFich = nullptr;
    QPushButton* m_bouton[2] = {};
    QStatusBar* m_statBar = nullptr;
    QElapsedTimer m_sinceYield;
    bool m_activated = false;
    bool m_reading = false;   // the list is being read: the window cannot be closed
    bool m_waitCursor = false;
};
