#pragma once

#include "transfer/ReceptionSettings.h"
#include "widgets/DossierPanel.h"
#include "widgets/MainFormBase.h"

#include <functional>
class QCheckBox;
class QPushButton;

namespace sauvnet {

// The work behind the buttons, supplied by the reception pipeline and the remote list.
// A missing action does nothing.
struct ReceptionActions {
    std::function<bool()> receive; // "&Recevoir": ReceiveTampon with confirmation; true once received
    std::function<void()> view;    // "&Visualiser": ViewTampon
    std::function<void()> search;  // "Recherche Fichiers Tampon": ListeTpFrm, modal
};

// The receive mode's window: the dossier to receive, the destination folder on the
// server, where the received Tampon.dat is copied, and whether the server copy goes.
class Sauvnet2Frm : public MainFormBase {
    Q_OBJECT
public:
    enum Button { Recevoir = 0, Fermer = 1, Visualiser = 2, About = 3, Recherche = 4, Dummy = 5, ButtonCount = 6 };

    Sauvnet2Frm(RunState& state, Prompter& prompter, QWidget* parent = nullptr);

    void setActions(ReceptionActions actions) { m_actions = std::move(actions); }

    QPushButton* cmd(int index) const { return m_cmd[index]; }
    QLineEdit* txt(int index) const { return m_dossier.txt[index]; }
    QComboBox* typeTrfCb() const { return m_dossier.typeTrfCb; }
    QComboBox* modeCopyCb() const { return m_modeCopyCb; }
    QCheckBox* effaceAutoChk() const { return m_effaceAutoChk; }

    bool EffaceAuto() const { return m_settings.effaceAuto; }
    int ModeCopy() const { return m_settings.modeCopy; }
    // The date of the archive found by the last reception attempt.
    QString fileDate() const { return m_fileDate; }
    void setFileDate(const QString& date) { m_fileDate = date; }

    void UpdateSearchButton();

protected:
    void initialiseForm() override;
    void destinationChanged() override;
    void applyBusy(bool busy) override;
    void saveSettings() override;

private:
    void buildControls();
    void buildDossierFrame(QWidget* parent);
    void InitialiseReception();
    void Cmd_Click(int index);

    ReceptionActions m_actions;
    ReceptionSettings m_settings;
    QPushButton* m_cmd[ButtonCount] = {};
    DossierPanel m_dossier;
    QComboBox* m_modeCopyCb = nullptr;
    QCheckBox* m_effaceAutoChk = nullptr;
    QString m_fileDate;
};

} // namespace sauvnet
