#pragma once

#include <QStringList>
class QComboBox;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QWidget;

namespace sauvnet {

// What the three main forms show alike: the destination row at the top and the dossier
// frame (number, title, transfer type; a form adds its own rows below them).
struct DossierPanel {
    QGroupBox* cadre0 = nullptr;
    QLineEdit* txt[2] = {nullptr, nullptr};
    QComboBox* typeTrfCb = nullptr;
    QFormLayout* form = nullptr;

    static DossierPanel build(QWidget* parent);
    // The dossier's number and title in the two boxes.
    void show(const QString& number, const QString& title) const;
    // The transfer types offered, the given one selected.
    void setTypes(const QStringList& types, int selected) const;
};

// "Choix du site de transfert :" ... "Destinataire :" [DestCb] [trailing]
QHBoxLayout* MakeDestinationRow(QWidget* parent, QComboBox* destCb, QWidget* trailing = nullptr);

} // namespace sauvnet
