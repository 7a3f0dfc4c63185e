#pragma once

#include "widgets/DossierPanel.h"
#include "widgets/MainFormBase.h"
class QPushButton;

namespace sauvnet {

// The send mode's window: compresses the program folder's Tampon.dat and uploads it to
// the destination's folder, then closes.
class Sauvnet1Frm : public MainFormBase {
    Q_OBJECT
public:
    enum Button { Envoyer = 0, Fermer = 1, About = 3, Dummy = 4, ButtonCount = 5 };

    Sauvnet1Frm(RunState& state, Prompter& prompter, QWidget* parent = nullptr);

    QPushButton* cmd(int index) const { return m_cmd[index]; }
    QComboBox* typeTrfCb() const { return m_dossier.typeTrfCb; }
    // True when the last send did not reach the server: the form then stays open.
    bool sendFailed() const { return m_sendFailed; }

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
    bool m_sendFailed = false;
};

} // namespace sauvnet
