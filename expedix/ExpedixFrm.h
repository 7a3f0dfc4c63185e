#pragma once

#include "expedix/TransferChecks.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sauvnet {

class Prompter;

// The launcher window: dossier number and title, the Tampon file, and "&Transfert".
// It wires the field rules, checks and hand-over to its controls; the three fields are
// loaded from Expedix.ini when it opens and saved however it closes.
class ExpedixFrm : public QWidget {
    Q_OBJECT
public:
    ExpedixFrm(const QString& programDir, Prompter& prompter, QWidget* parent = nullptr);

    ExpedixFields fields() const;
    // Puts a chosen path into the Tampon field after checking it; false when refused.
    bool SetTamponPath(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    QGroupBox* buildIdentification();
    void arrangeTabOrder();
    void LoadSettings();
    void SaveSettings();
    void transferClicked();
    void BrowseTampon();
    bool filterKey(QLineEdit* edit, const QKeyEvent& event);
    void leaveField(QLineEdit* edit);
    void refuse(const Refusal& refusal);

    QString m_programDir;
    QString m_iniFileName;
    Prompter& m_prompter;

    QLabel* ImgTitre = nullptr;
    QComboBox* NumCb = nullptr;
    QLineEdit* NumDossierTxt = nullptr;
    QLineEdit* IntituleDossierTxt = nullptr;
    QLineEdit* TamponTxt = nullptr;
    QPushButton* Bouton[2] = {};
};

} // namespace sauvnet
