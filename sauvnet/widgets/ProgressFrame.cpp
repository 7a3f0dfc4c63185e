/*
 * Builds the "Progression" group box: a three-row grid of right-aligned titles and value labels,
 * with the Annuler button in the bottom-right cell. Every title, value and the button keep their
 * space when hidden, so the frame's height does not change between idle and busy. setActive()
 * shows or hides them all together and empties the values. A click on Annuler is re-emitted as
 * cancelRequested().
 */
#include "widgets/ProgressFrame.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace sauvnet {

namespace {

void keepRoomWhenHidden(QWidget* widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

} // namespace

ProgressFrame::ProgressFrame(QWidget* parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("Cadre1"));
    setTitle(QStringLiteral("Progression"));
    const QString titles[3] = {QStringLiteral("Envoyé :"), QStringLiteral("Temps restant :"),
                               QStringLiteral("Débit :")};
    auto* grid = new QGridLayout(this);
    // Only the value column stretches, so the titles and the button keep their natural width.
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(12);
    for (int i = 0; i < 3; ++i) {
        m_titles[i] = new QLabel(titles[i], this);
        m_titles[i]->setObjectName(QStringLiteral("LblTitre%1").arg(i));
        m_titles[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_values[i] = new QLabel(this);
        // The value labels start empty; the owning form writes them through value(i).
        m_values[i]->setObjectName(QStringLiteral("ProgressLbl%1").arg(i));
        // Keep the frame's height when the lines are hidden.
        keepRoomWhenHidden(m_titles[i]);
        keepRoomWhenHidden(m_values[i]);
        grid->addWidget(m_titles[i], i, 0);
        grid->addWidget(m_values[i], i, 1);
    }
    m_cancel = new QPushButton(QApplication::style()->standardIcon(QStyle::SP_DialogCancelButton),
                               QStringLiteral("Annuler"), this);
    m_cancel->setObjectName(QStringLiteral("AnnulerCmd"));
    m_cancel->setToolTip(QStringLiteral("Arrête le transfert en cours (Échap)"));
    keepRoomWhenHidden(m_cancel);
    // The button shares row 2 with the third line, in a third column, aligned to the cell's
    // bottom-right.
    grid->addWidget(m_cancel, 2, 2, Qt::AlignRight | Qt::AlignBottom);
    connect(m_cancel, &QPushButton::clicked, this, &ProgressFrame::cancelRequested);
    // The frame is built in its idle state, with everything hidden.
    setActive(false);
}

void ProgressFrame::setFirstTitle(const QString& text)
{
    m_titles[0]->setText(text);
}

void ProgressFrame::setActive(bool active)
{
    for (int i = 0; i < 3; ++i) {
        // Values are cleared on each switch, so a new operation never shows the previous one's
        // figures.
        m_values[i]->clear();
        m_values[i]->setVisible(active);
        m_titles[i]->setVisible(active);
    }
    m_cancel->setVisible(active);
}

} // namespace sauvnet
