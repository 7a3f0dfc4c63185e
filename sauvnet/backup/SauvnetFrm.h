#pragma once

#include "backup/LastBackupLookup.h"
#include "widgets/DossierPanel.h"
#include "widgets/MainFormBase.h"

#include <QString>
#include <functional>
class QPushButton;

namespace sauvnet {

struct RestoreChoice;

// The backup mode's window: one dossier, its transfer types and years, and the actions
// send, receive, backup date, delete backup, dossier list and about.
class SauvnetFrm : public MainFormBase {
    Q_OBJECT
public:
    enum Button {
        Fermer = 0,
        Envoyer = 1,
        Recevoir = 2,
        About = 3,
        Dummy = 4,
        DateSauvegarde = 5,
        SupprimerSauvegarde = 6,
        RechercheDossiers = 7,
        ButtonCount = 8
    };
    enum class BusyMode { Idle = 0, Sending = 1, Receiving = 2 };

    SauvnetFrm(RunState& state, Prompter& prompter, QWidget* parent = nullptr);

    // Shows the dossier held in the run state (from the job file or the dossier list).
    void InitialiseCompta();
    // The idle layout, or the transfer layout with mode's button highlighted. Workflows
    // that call setBusy(true) get the mode last given here.
    void showAction(BusyMode mode);

    QPushButton* cmd(int index) const { return m_cmd[index]; }
    QComboBox* typeTrfCb() const { return m_dossier.typeTrfCb; }
    QComboBox* anneeCb() const { return m_anneeCb; }
    QString jobYear() const { return m_jobYear; }
    QString dossierFile() const { return m_dossierFile; }

protected:
    void initialiseForm() override;
    void destinationChanged() override;
    void applyBusy(bool busy) override;

private:
    void buildControls();
    void fillYears();
    void ReadBackupJob();
    // Starts the look-up of the dossier's last backup; its text goes to the status bar if
    // nothing else was said or done by then.
    void lookUpLastBackup();
    void UpdateSearchButton();
    void Cmd_Click(int index);
    void runAction(int index); // the server actions: send, receive, date, delete, list
    // Send and receive, exclusive; the button of mode turns yellow while busy.
    void runTransfer(BusyMode mode, const Workflow& workflow);
    RestoreChoice restoreChoice() const;

    QPushButton* m_cmd[ButtonCount] = {};
    DossierPanel m_dossier;
    QComboBox* m_anneeCb = nullptr;
    BusyMode m_busyMode = BusyMode::Idle;
    QString m_jobYear;
    std::unique_ptr<LastBackupLookup> m_lastBackup; // last: stopped before the rest goes
    QString m_dossierFile;
};

} // namespace sauvnet
