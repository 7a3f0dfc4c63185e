/*
 * Builds the receive-mode window and routes its buttons. The constructor lays out the destination
 * row, the dossier panel (with the copy mode and the auto-delete check), the progress frame and
 * the buttons. It then creates a ReceptionWork child and keeps that child's actions in m_actions.
 * initialiseForm loads the reception settings and fills the panel from the job details. The two
 * controls write back into m_settings as the user changes them, and saveSettings stores
 * m_settings. Cmd_Click dispatches on the Button index, and applyBusy hides or disables controls
 * while an action runs.
 */
#include "receive/Sauvnet2Frm.h"

#include "core/AgaCodes.h"
#include "core/JobFile.h"
#include "core/Paths.h"
#include "receive/ReceiveIcons.h"
#include "receive/ReceptionWork.h"
#include "widgets/AboutForm.h"
#include "widgets/FormParts.h"
#include "widgets/ProgressFrame.h"
#include "widgets/Topmost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace sauvnet {

Sauvnet2Frm::Sauvnet2Frm(RunState& state, Prompter& prompter, QWidget* parent)
    : MainFormBase(state, prompter, kTamponSection, parent)
{
    setObjectName(QStringLiteral("Sauvnet2Frm"));
    buildControls();
    // The ReceptionWork is a Qt child of the form, so the form deletes it. setActions can replace
    // these closures later.
    m_actions = (new ReceptionWork(*this))->actions();
}

void Sauvnet2Frm::buildDossierFrame(QWidget* parent)
{
    m_dossier = DossierPanel::build(parent);
    QGroupBox* frame = m_dossier.cadre0;
    QFormLayout* form = m_dossier.form;
    m_modeCopyCb = new QComboBox(frame);
    m_modeCopyCb->setObjectName(QStringLiteral("ModeCopyCb"));
    m_effaceAutoChk =
        new QCheckBox(QStringLiteral("&Effacement automatique du Tampon.dat sur le site après la réception"), frame);
    m_effaceAutoChk->setObjectName(QStringLiteral("EffaceAutoChk"));
    form->addRow(MakeLabel(frame, QStringLiteral("Lbl4"), QStringLiteral("Transférer sur :")), m_modeCopyCb);
    form->addRow(m_effaceAutoChk);

    // Both controls update m_settings straight away, so saveSettings never reads the widgets.
    // QComboBox::activated fires only on a user choice, so the clear, addItems and setCurrentIndex
    // calls in InitialiseReception do not overwrite modeCopy. toggled does fire for setChecked in
    // initialiseForm, but it only writes back the value just loaded.
    connect(m_effaceAutoChk, &QCheckBox::toggled, this, [this](bool on) { m_settings.effaceAuto = on; });
    connect(m_modeCopyCb, &QComboBox::activated, this, [this](int index) { m_settings.modeCopy = index; });
}

void Sauvnet2Frm::buildControls()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);

    // The About icon is created first because MakeDestinationRow places it in the top row.
    m_cmd[About] = MakeAboutIcon(central);
    QHBoxLayout* top = MakeDestinationRow(central, destCb(), m_cmd[About]);

    buildDossierFrame(central);
    buildProgressFrame(central);

    m_cmd[Recevoir] = MakeButton(central, QStringLiteral("Cmd0"), QStringLiteral("&Recevoir"), QStyle::SP_ArrowDown);
    m_cmd[Fermer] =
        MakeButton(central, QStringLiteral("Cmd1"), QStringLiteral("&Fermer"), QStyle::SP_DialogCloseButton);
    m_cmd[Visualiser] = MakeButton(central, QStringLiteral("Cmd2"), QStringLiteral("&Visualiser"), kViewIcon);
    m_cmd[Recherche] =
        MakeButton(central, QStringLiteral("Cmd4"), QStringLiteral("Recherche Fichiers Tampon"),
                   QStyle::SP_DriveNetIcon, QStringLiteral("Recherche les fichiers Tampon sur Internet"));
    // Each command moves focus here before it runs, so focus leaves the clicked button. applyBusy
    // hides Recevoir and Visualiser during a run.
    m_cmd[Dummy] = MakeFocusSink(central);
    m_cmd[Dummy]->setObjectName(QStringLiteral("Cmd5"));
    // Dummy is left out, so it never reaches Cmd_Click. i is captured by value, so each button
    // passes its own index.
    for (int i : {int(Recevoir), int(Fermer), int(Visualiser), int(About), int(Recherche)})
        connect(m_cmd[i], &QPushButton::clicked, this, [this, i] { Cmd_Click(i); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cmd[Recherche]);
    buttons->addStretch();
    buttons->addWidget(m_cmd[Recevoir]);
    buttons->addWidget(m_cmd[Visualiser]);
    buttons->addWidget(m_cmd[Fermer]);

    layOutColumn(central, top, m_dossier.cadre0, buttons, 520);
}

void Sauvnet2Frm::initialiseForm()
{
    m_settings = LoadReceptionSettings(state().files().settings());
    m_effaceAutoChk->setChecked(m_settings.effaceAuto);
    // The settings must be loaded before InitialiseReception, which selects m_settings.modeCopy in
    // the combobox.
    InitialiseReception();
}

void Sauvnet2Frm::InitialiseReception()
{
    ReadJobDetails(state());
    state().DossierPath = NormaliseDossierPath(state().DossierPath, state().ProgramDir);
    m_dossier.show(state().DossierNum, state().DossierTitle);
    // The type list has a single entry, and it is selected.
    m_dossier.setTypes({QStringLiteral("Fichier Tampon.dat")}, 0);
    m_modeCopyCb->clear();
    m_modeCopyCb->addItems(ModeCopyItems());
    m_modeCopyCb->setCurrentIndex(m_settings.modeCopy);
}

void Sauvnet2Frm::destinationChanged()
{
    UpdateSearchButton();
}

void Sauvnet2Frm::UpdateSearchButton()
{
    // Search is visible only when the current destination's rights are granted for the mode read
    // from the settings file. destinationChanged recomputes this on every change of destination.
    m_cmd[Recherche]->setVisible(AgaRightsGranted(state().AgaDest, GetAgaMode(state().files().settings())));
}

void Sauvnet2Frm::applyBusy(bool busy)
{
    m_dossier.cadre0->setEnabled(!busy);
    destCb()->setEnabled(!busy);
    // Recherche is only disabled, not hidden, so that applyBusy never overrides the visibility
    // that UpdateSearchButton set from the destination's rights.
    for (int i : {int(Recevoir), int(Fermer), int(Visualiser)})
        m_cmd[i]->setVisible(!busy);
    m_cmd[Recherche]->setEnabled(!busy);
    switchProgress(busy);
}

void Sauvnet2Frm::saveSettings()
{
    SaveReceptionSettings(state().files().settings(), m_settings);
}

void Sauvnet2Frm::Cmd_Click(int index)
{
    // run skips an empty action, which is how a missing entry in ReceptionActions ends up doing
    // nothing.
    const auto run = [this](const std::function<void()>& action) {
        if (action)
            runExclusive(action);
    };
    switch (index) {
    case Recevoir: {
        m_cmd[Dummy]->setFocus();
        // After a failure the form stays, so that another destination can be tried.
        bool received = false;
        if (m_actions.receive)
            runExclusive([&] { received = m_actions.receive(); });
        if (received)
            close();
        break;
    }
    case Fermer: close(); break;
    case Visualiser:
        m_cmd[Dummy]->setFocus();
        run(m_actions.view);
        break;
    case About:
        m_cmd[Dummy]->setFocus();
        AboutForm::showFor(this);
        break;
    case Recherche:
        m_cmd[Dummy]->setFocus();
        RunOutOfTop(this, [&] { run(m_actions.search); });
        break;
    // Dummy and any out-of-range index do nothing.
    default: break;
    }
}

} // namespace sauvnet
