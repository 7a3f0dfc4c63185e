/*
 * The backup mode's main window. It builds the destination row, the dossier panel with a year
 * combo, the progress frame and eight buttons, and routes every click through Cmd_Click.
 * initialiseForm fills the years, then reads the job file into the run state, then shows that
 * dossier, then starts the background look-up of the last backup. applyBusy switches between the
 * idle layout and the transfer layout. It uses m_busyMode to colour the running action's button
 * yellow.
 */
#include "backup/SauvnetFrm.h"

#include "core/AgaCodes.h"
#include "core/JobFile.h"
#include "core/Paths.h"
#include "transfer/TransferTypes.h"
#include "widgets/AboutForm.h"
#include "widgets/FormParts.h"
#include "widgets/ProgressFrame.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QVBoxLayout>

namespace sauvnet {

namespace {
// The current year and the five before it.
constexpr int kYearCount = 6;
}

SauvnetFrm::SauvnetFrm(RunState& state, Prompter& prompter, QWidget* parent)
    : MainFormBase(state, prompter, QStringLiteral("General"), parent)
{
    setObjectName(QStringLiteral("SauvnetFrm"));
    buildControls();
}

void SauvnetFrm::buildControls()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);

    QHBoxLayout* top = MakeDestinationRow(central, destCb());

    m_dossier = DossierPanel::build(central);
    // Parented to the dossier frame, so applyBusy disables it along with the frame.
    m_anneeCb = new QComboBox(m_dossier.cadre0);
    m_anneeCb->setObjectName(QStringLiteral("AnneeCb"));
    m_dossier.form->addRow(MakeLabel(m_dossier.cadre0, QStringLiteral("Lbl4"), QStringLiteral("Année comptable :")),
                           m_anneeCb);

    buildProgressFrame(central);

    // The trailing spaces in the label are part of the button text.
    m_cmd[Fermer] =
        MakeButton(central, QStringLiteral("Cmd0"), QStringLiteral("Fermer     "), QStyle::SP_DialogCloseButton);
    m_cmd[Envoyer] = MakeButton(central, QStringLiteral("Cmd1"), QStringLiteral("ENVOYER"), QStyle::SP_ArrowUp);
    m_cmd[Recevoir] = MakeButton(central, QStringLiteral("Cmd2"), QStringLiteral("RECEVOIR"), QStyle::SP_ArrowDown);
    m_cmd[About] = MakeButton(central, QStringLiteral("Cmd3"), QStringLiteral("A propos de BilvaronBAK"),
                              QStyle::SP_MessageBoxInformation);
    // Takes the focus on every click, see Cmd_Click.
    m_cmd[Dummy] = MakeFocusSink(central);
    m_cmd[DateSauvegarde] = MakeButton(central, QStringLiteral("Cmd5"), QStringLiteral("Date de la Sauvegarde "),
                                       QStyle::SP_FileDialogInfoView,
                                       QStringLiteral("Afficher la date de la dernière sauvegarde internet"));
    m_cmd[SupprimerSauvegarde] = MakeButton(central, QStringLiteral("Cmd6"), QStringLiteral("Supprimer la Sauvegarde"),
                                            QStyle::SP_TrashIcon, QStringLiteral("Supprimer la sauvegarde internet"));
    m_cmd[RechercheDossiers] =
        MakeButton(central, QStringLiteral("Cmd7"), QStringLiteral("Recherche Dossiers"),
                   QStyle::SP_FileDialogContentsView, QStringLiteral("Recherche les dossiers sur Internet"));
    // Each button passes its index, so one handler serves all eight.
    for (int i = 0; i < ButtonCount; ++i)
        connect(m_cmd[i], &QPushButton::clicked, this, [this, i] { Cmd_Click(i); });
    // These three are hidden while busy; keeping their room stops the layout from shifting.
    KeepRoomWhenHidden({m_cmd[Fermer], m_cmd[DateSauvegarde], m_cmd[SupprimerSauvegarde]});
    m_progress->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    for (QPushButton* b : {m_cmd[Envoyer], m_cmd[Recevoir]}) {
        b->setMinimumHeight(36);
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }

    auto* transfer = new QHBoxLayout;
    transfer->addWidget(m_cmd[Envoyer]);
    transfer->addWidget(m_cmd[Recevoir]);

    auto* remote = new QHBoxLayout;
    remote->addWidget(m_cmd[DateSauvegarde]);
    remote->addWidget(m_cmd[SupprimerSauvegarde]);
    remote->addWidget(m_cmd[RechercheDossiers]);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_cmd[About]);
    bottom->addStretch();
    bottom->addWidget(m_cmd[Fermer]);

    auto* layout = new QVBoxLayout(central);
    layout->addLayout(top);
    layout->addWidget(m_dossier.cadre0);
    layout->addLayout(transfer);
    layout->addWidget(m_progress);
    layout->addSpacing(30); // room for the gauge, placed under the progress frame
    layout->addLayout(remote);
    layout->addLayout(bottom);
    // Fixed width, and the height the layout asks for.
    resize(560, sizeHint().height());
}

void SauvnetFrm::initialiseForm()
{
    // The years must exist before ReadBackupJob, because InitialiseCompta selects the job's year
    // among them.
    fillYears();
    ReadBackupJob();
    showAction(BusyMode::Idle);
    // Comes last, because it needs the server and dossier number just read.
    lookUpLastBackup();
}

void SauvnetFrm::lookUpLastBackup()
{
    // Without a server or a dossier number there is nothing to look up.
    if (state().FtpServer.isEmpty() || state().DossierNum.isEmpty())
        return;
    // The text is shown only if runCount() is unchanged, nothing is running and the status bar is
    // empty. An action started meanwhile keeps its own messages.
    const int runs = runCount();
    // Replacing the pointer destroys any earlier look-up, which cancels it and waits for its
    // thread.
    m_lastBackup = std::make_unique<LastBackupLookup>(
        this, state(), ports().clock, ports().timeouts, [this, runs](const QString& text) {
            if (runCount() == runs && !isRunning() && statusBar()->currentMessage().isEmpty())
                setStatus(text);
        });
}

void SauvnetFrm::fillYears()
{
    m_anneeCb->clear();
    // For a current year Y the items are Y down to Y-5, with Y selected.
    const int year = ports().clock.now().date().year();
    for (int i = 0; i < kYearCount; ++i)
        m_anneeCb->addItem(QString::number(year - i));
    m_anneeCb->setCurrentIndex(0);
}

void SauvnetFrm::ReadBackupJob()
{
    // Missing lines read as empty: a start without a job file shows empty dossier fields.
    ReadJobDetails(state());
    // The fifth line of the job file holds the year; a missing line gives an empty string.
    m_jobYear = ReadJobLines(state().ProgramDir, 5).at(4);
    // Zero marks a dossier taken from the job file rather than from the remote list.
    state().RemoteDossierIndex = 0;
    InitialiseCompta();
}

void SauvnetFrm::InitialiseCompta()
{
    RunState& s = state();
    m_dossier.show(s.DossierNum, s.DossierTitle);
    // A year not among the six leaves the current selection unchanged.
    const int year = m_anneeCb->findText(m_jobYear, Qt::MatchExactly);
    if (year >= 0)
        m_anneeCb->setCurrentIndex(year);
    s.DossierPath = NormaliseDossierPath(s.DossierPath, s.ProgramDir);
    // The file SendDossier also checks before compressing.
    m_dossierFile = JoinPath(s.DossierPath, QStringLiteral("Dossier.dat"));
    // A dossier chosen from the remote list offers only the complete transfer. Otherwise every
    // type is offered, with YearAndAnnexes preselected.
    if (s.RemoteDossierIndex != 0)
        m_dossier.setTypes({TransferTypeText(TransferType::Complete)}, 0);
    else
        m_dossier.setTypes(TransferTypeTexts(), int(TransferType::YearAndAnnexes));
}

void SauvnetFrm::UpdateSearchButton()
{
    // Shown only when the destination's rights allow it under the configured mode.
    m_cmd[RechercheDossiers]->setVisible(AgaRightsGranted(state().AgaDest, GetAgaMode(state().files().settings())));
}

void SauvnetFrm::destinationChanged()
{
    UpdateSearchButton();
}

void SauvnetFrm::showAction(BusyMode mode)
{
    m_busyMode = mode;
    MainFormBase::setBusy(mode != BusyMode::Idle);
}

// Workflows switch the form through the view port; the action's mode was chosen by the
// button that started it.
void SauvnetFrm::applyBusy(bool busy)
{
    const bool enabled = !busy;
    // Leaving the busy state resets the mode, so the next setBusy(true) without showAction
    // highlights nothing.
    if (enabled)
        m_busyMode = BusyMode::Idle;
    // Sending and Receiving have the same values as Envoyer and Receiving's button Recevoir, so
    // the comparison picks the running action's button. Idle matches neither.
    for (int i : {int(Envoyer), int(Recevoir)}) {
        // Yellow marks the running action.
        m_cmd[i]->setStyleSheet(i == int(m_busyMode) ? QStringLiteral("background-color: #ffff00;") : QString());
    }
    m_dossier.cadre0->setEnabled(enabled);
    destCb()->setEnabled(enabled);
    for (int i : {int(Fermer), int(DateSauvegarde), int(SupprimerSauvegarde)})
        m_cmd[i]->setVisible(enabled);
    m_cmd[RechercheDossiers]->setEnabled(enabled);
    // The progress frame follows the busy state.
    switchProgress(busy);
}

void SauvnetFrm::Cmd_Click(int index)
{
    // Focus moves to the sink before any action, the dummy's own click included.
    m_cmd[Dummy]->setFocus();
    switch (index) {
    case Fermer: close(); break;
    case About: AboutForm::showFor(this); break;
    case Dummy: break;
    default: runAction(index); break;
    }
}

} // namespace sauvnet
