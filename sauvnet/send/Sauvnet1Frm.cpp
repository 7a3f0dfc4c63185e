/*
 * Builds and drives the send-mode window. buildControls lays out a destination row with an about
 * icon, the dossier panel, a progress frame and the Envoyer and Fermer buttons, and each button
 * reaches Cmd_Click by its index. At load, initialiseForm reads the job details into the shared
 * state and shows the dossier with its single transfer type. Envoyer runs the send exclusively on
 * a worker and closes the window unless the send failed. While it runs, applyBusy disables input
 * and puts progress in the buttons' place.
 */
#include "send/Sauvnet1Frm.h"

#include "core/JobFile.h"
#include "transfer/TamponSend.h"
#include "widgets/AboutForm.h"
#include "widgets/FormParts.h"
#include "widgets/ProgressFrame.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace sauvnet {

Sauvnet1Frm::Sauvnet1Frm(RunState& state, Prompter& prompter, QWidget* parent)
    : MainFormBase(state, prompter, QStringLiteral("TamponDat"), parent)
{
    setObjectName(QStringLiteral("Sauvnet1Frm"));
    buildControls();
}

void Sauvnet1Frm::buildControls()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);

    m_cmd[About] = MakeAboutIcon(central);
    QHBoxLayout* top = MakeDestinationRow(central, destCb(), m_cmd[About]);
    m_dossier = DossierPanel::build(central);

    buildProgressFrame(central);

    m_cmd[Envoyer] = MakeButton(central, QStringLiteral("Cmd0"), QStringLiteral("&Envoyer"), QStyle::SP_ArrowUp);
    m_cmd[Fermer] =
        MakeButton(central, QStringLiteral("Cmd1"), QStringLiteral("&Fermer"), QStyle::SP_DialogCloseButton);
    // Takes the focus before a send or the about box; it is not connected to Cmd_Click.
    m_cmd[Dummy] = MakeFocusSink(central);
    // The layout keeps the buttons' space while applyBusy hides them.
    KeepRoomWhenHidden({m_cmd[Envoyer], m_cmd[Fermer]});
    for (int i : {int(Envoyer), int(Fermer), int(About)})
        connect(m_cmd[i], &QPushButton::clicked, this, [this, i] { Cmd_Click(i); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmd[Envoyer]);
    buttons->addWidget(m_cmd[Fermer]);

    layOutColumn(central, top, m_dossier.cadre0, buttons, 480);
}

void Sauvnet1Frm::initialiseForm()
{
    InitialiseSending();
}

void Sauvnet1Frm::InitialiseSending()
{
    ReadJobDetails(state());
    // Shows what ReadJobDetails just put into the state, so the order of these two calls matters.
    m_dossier.show(state().DossierNum, state().DossierTitle);
    m_dossier.setTypes({QStringLiteral("Fichier Tampon.dat")}, 0);
}

void Sauvnet1Frm::applyBusy(bool busy)
{
    m_dossier.cadre0->setEnabled(!busy);
    destCb()->setEnabled(!busy);
    m_cmd[Envoyer]->setVisible(!busy);
    m_cmd[Fermer]->setVisible(!busy);
    switchProgress(busy);
}

void Sauvnet1Frm::Cmd_Click(int index)
{
    switch (index) {
    case Envoyer:
        m_cmd[Dummy]->setFocus();
        // The form closes only when runExclusive reports that the send ran and the worker did not
        // mark it failed; otherwise it stays for another try.
        if (runExclusive([this] { SendTampon(); }) && !m_sendFailed)
            close();
        break;
    case Fermer: close(); break;
    case About:
        m_cmd[Dummy]->setFocus();
        AboutForm::showFor(this);
        break;
    default: break;
    }
}

void Sauvnet1Frm::SendTampon()
{
    // The result of the transfer goes through KeepsFormOpen into m_sendFailed, which Cmd_Click
    // reads once the worker is done.
    RunOnWorker(ports(), [this](const WorkflowPorts& p) { m_sendFailed = KeepsFormOpen(sauvnet::SendTampon(p)); });
}

} // namespace sauvnet
