/*
 * Builds the dossier frame shared by the main forms and the destination row that sits above it.
 * build() returns a DossierPanel by value that holds plain pointers to widgets owned through Qt
 * parenting, so copies of it all point at the same controls. show() and setTypes() are const
 * because they change only the widgets, not the pointers. The form's QFormLayout is exposed so
 * each form can append its own rows after the three built here.
 */
#include "widgets/DossierPanel.h"

#include "widgets/FormParts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace sauvnet {

DossierPanel DossierPanel::build(QWidget* parent)
{
    DossierPanel p;
    // The group box is a child of parent, and every control below is a child of the group box, so
    // deleting the form deletes them all.
    p.cadre0 = new QGroupBox(parent);
    p.cadre0->setObjectName(QStringLiteral("Cadre0"));
    p.form = new QFormLayout(p.cadre0);
    p.form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    p.txt[0] = MakeDisplayBox(p.cadre0, QStringLiteral("Txt0"));
    p.txt[1] = MakeDisplayBox(p.cadre0, QStringLiteral("Txt1"));
    p.typeTrfCb = new QComboBox(p.cadre0);
    p.typeTrfCb->setObjectName(QStringLiteral("TypeTrfCb"));
    p.form->addRow(MakeLabel(p.cadre0, QStringLiteral("Lbl1"), QStringLiteral("N° du dossier :")), p.txt[0]);
    p.form->addRow(MakeLabel(p.cadre0, QStringLiteral("Lbl2"), QStringLiteral("Intitulé du dossier :")), p.txt[1]);
    p.form->addRow(MakeLabel(p.cadre0, QStringLiteral("Lbl3"), QStringLiteral("Type de transfert :")), p.typeTrfCb);
    return p;
}

void DossierPanel::show(const QString& number, const QString& title) const
{
    txt[0]->setText(number);
    txt[1]->setText(title);
}

void DossierPanel::setTypes(const QStringList& types, int selected) const
{
    // Clearing first means repeated calls replace the list rather than append to it.
    typeTrfCb->clear();
    typeTrfCb->addItems(types);
    // An index of -1 leaves no type selected.
    typeTrfCb->setCurrentIndex(selected);
}

QHBoxLayout* MakeDestinationRow(QWidget* parent, QComboBox* destCb, QWidget* trailing)
{
    auto* row = new QHBoxLayout;
    row->addWidget(MakeLabel(parent, QStringLiteral("Lbl0"), QStringLiteral("Choix du site de transfert :")));
    row->addStretch();
    row->addWidget(MakeLabel(parent, QStringLiteral("Lbl5"), QStringLiteral("Destinataire :")));
    // destCb is created by the caller and only reparented and sized here; the caller keeps using
    // the same pointer.
    destCb->setParent(parent);
    destCb->setMinimumWidth(110);
    row->addWidget(destCb);
    // The trailing widget is optional; with nullptr the row ends at the destination list.
    if (trailing)
        row->addWidget(trailing);
    return row;
}

} // namespace sauvnet
