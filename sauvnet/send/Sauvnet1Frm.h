#pragma once

#include "store/Connectivity.h"
#include "widgets/DossierPanel.h"
#include "widgets/MainFormBase.h"
#include "core/SystemClock.h"
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace sauvnet {

class ProgressFrame;
struct BackupPorts;

// The send mode's window: compresses the program folder's Tampon.dat and uploads it to
// the destination's folder, then closes.
class Sauvnet1Frm : public MainFormBase {
    Q_OBJECT
public:
    enum Button { Envoyer = 0, Fermer = 1, About = 3, Dummy = 4, ButtonCount = 5 };

    Sauvnet1Frm(RunState& state, Prompter& prompter, QWidget* parent = nullptr);

    QPushButton* cmd(int index) const { return m_cmd[index]; }
    QComboBox* typeTrfCb() const { return m_dossier.typeTrfCb; }
    // What the send runs with: the run's state, this window, its prompter and the host's
    // services.
    BackupPorts ports();
    // Set when the last send did not reach the server: the form then stays open.
    bool SendFailed = false;

protected:
    void initialiseForm() override;
    void applyBusy(bool busy) override;

private:
    void buildControls();
    void InitialiseSending();
    void Cmd_Click(int index);
    void SendTampon();

    QPushButton* m_cmd[ButtonCount] = {};
    DossierPanel m_dossier;
    PermanentConnectivity m_net;
    SystemClock m_clock;
};

} // namespace sauvnet
