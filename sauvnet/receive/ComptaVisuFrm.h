#pragma once

#include "transfer/TamponFile.h"

#include <QDialog>
class QGroupBox;
class QLabel;
class QLineEdit;

class QAbstractButton;
class QStatusBar;
class QTableView;

namespace sauvnet {

class AmountBox;
class TamponModel;

// "Visualisation du fichier Tampon.dat": the dossier's identity, the entries of a
// received Tampon.dat and their totals. Its placement is kept in section "TamponDat".
class ComptaVisuFrm : public QDialog {
    Q_OBJECT
public:
    enum Bouton { Fermer = 0, Calculatrice = 1 };

    explicit ComptaVisuFrm(QString iniPath, QWidget* owner = nullptr);

    void setHeader(const QString& dossierNum, const QString& dossierTitle, const QString& fileDate);
    // The list, the three totals (the balance in light red when negative) and the count.
    void showEntries(TamponData data);
    void setStatus(const QString& text);

    QLineEdit* txt(int index) const { return m_txt[index]; }
    AmountBox* somTxt(int index) const { return m_somTxt[index]; }
    QAbstractButton* bouton(int index) const { return m_bouton[index]; }
    QTableView* lView() const { return m_lView; }
    TamponModel* model() const { return m_model; }
    QStatusBar* statBar() const { return m_statBar; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    QGroupBox* buildHeaderFrame();
    QGroupBox* buildTotalsFrame();
    void buildList();
    void applyLayout();
    void showBalance(double balance);
    QAbstractButton* buildCalculatorButton();

    QString m_iniPath;
    QGroupBox* m_cadre[2] = {};
    QLabel* m_img = nullptr;
    QLineEdit* m_txt[3] = {};
    AmountBox* m_somTxt[3] = {};
    QAbstractButton* m_bouton[2] = {};
    QTableView* m_lView = nullptr;
    TamponModel* m_model = nullptr;
    QStatusBar* m_statBar = nullptr;
    QPalette m_designPalette;
};

} // namespace sauvnet
