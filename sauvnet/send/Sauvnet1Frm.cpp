#include "Sauvnet1Frm.h"

#include "AboutForm.h"
#include "FormParts.h"
#include "JobFile.h"
#include "ProgressFrame.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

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

    m_cmd[About] = MakeButton(central, QStringLiteral("Cmd3"), QString(), QStyle::SP_MessageBoxInformation,
                              QStringLiteral("A propos de BilvaronBAK"));
    auto* top = new QHBoxLayout;
    top->addWidget(MakeLabel(central, QStringLiteral("Lbl0"), QStringLiteral("Choix du site de transfert :")));
    top->addStretch();
    top->addWidget(MakeLabel(central, QStringLiteral("Lbl5"), QStringLiteral("Destinataire :")));
    destCb()->setParent(central);
    destCb()->setMinimumWidth(110);
    top->addWidget(destCb());
    top->addWidget(m_cmd[About]);

    m_cadre0 = new QGroupBox(central);
    m_cadre0->setObjectName(QStringLiteral("Cadre0"));
    auto* form = new QFormLayout(m_cadre0);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_txt[0] = MakeDisplayBox(m_cadre0, QStringLiteral("Txt0"));
    m_txt[1] = MakeDisplayBox(m_cadre0, QStringLiteral("Txt1"));
    m_typeTrfCb = new QComboBox(m_cadre0);
    m_typeTrfCb->setObjectName(QStringLiteral("TypeTrfCb"));
    form->addRow(MakeLabel(m_cadre0, QStringLiteral("Lbl1"), QStringLiteral("N° du dossier :")), m_txt[0]);
    form->addRow(MakeLabel(m_cadre0, QStringLiteral("Lbl2"), QStringLiteral("Intitulé du dossier :")), m_txt[1]);
    form->addRow(MakeLabel(m_cadre0, QStringLiteral("Lbl3"), QStringLiteral("Type de transfert :")), m_typeTrfCb);

    m_progress = new ProgressFrame(central);
    for (int i = 0; i < 3; ++i)
        m_progressLbl[i] = m_progress->value(i);

    m_cmd[Envoyer] = MakeButton(central, QStringLiteral("Cmd0"), QStringLiteral("&Envoyer"), QStyle::SP_ArrowUp);
    m_cmd[Fermer] = MakeButton(central, QStringLiteral("Cmd1"), QStringLiteral("&Fermer"), QStyle::SP_DialogCloseButton);
    m_cmd[Dummy] = MakeFocusSink(central);
    // Hidden while sending, the two buttons keep their room so that nothing moves.
    for (int i : {int(Envoyer), int(Fermer)}) {
        QSizePolicy policy = m_cmd[i]->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        m_cmd[i]->setSizePolicy(policy);
    }
    for (int i : {int(Envoyer), int(Fermer), int(About)})
        connect(m_cmd[i], &QPushButton::clicked, this, [this, i] { Cmd_Click(i); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmd[Envoyer]);
    buttons->addWidget(m_cmd[Fermer]);

    auto* layout = new QVBoxLayout(central);
    layout->addLayout(top);
    layout->addWidget(m_cadre0);
    layout->addWidget(m_progress);
    layout->addSpacing(30);   // room for the gauge
    layout->addLayout(buttons);
    resize(480, sizeHint().height());
}

void Sauvnet1Frm::initialiseForm() { InitialiseSending(); }

void Sauvnet1Frm::InitialiseSending()
{
    const QStringList lines = ReadJobLines(state().ProgramDir, 4);
    state().DossierPath = lines.at(1);
    state().DossierNum = lines.at(2);
    state().DossierTitle = lines.at(3);
    m_txt[0]->setText(state().DossierNum);
    m_txt[1]->setText(state().DossierTitle);
    m_typeTrfCb->clear();
    m_typeTrfCb->addItem(QStringLiteral("Fichier Tampon.dat"));
    m_typeTrfCb->setCurrentIndex(0);
}

void Sauvnet1Frm::applyBusy(bool busy)
{
    m_cadre0->setEnabled(!busy);
    destCb()->setEnabled(!busy);
    m_cmd[Envoyer]->setVisible(!busy);
    m_cmd[Fermer]->setVisible(!busy);
    // A modal box opened from inside the upload's event pump would hold the upload.
    m_cmd[About]->setEnabled(!busy);
    if (busy)
        m_gauge.createUnder(this, m_progress);
    else
        m_gauge.destroy();
    m_progress->setActive(busy);
}

void Sauvnet1Frm::Cmd_Click(int index)
{
    switch (index) {
    case Envoyer:
        m_cmd[Dummy]->setFocus();
        SendFailed = false;
        SendTampon();
        if (!SendFailed)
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
