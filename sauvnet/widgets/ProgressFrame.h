#pragma once

#include <QGroupBox>
class QLabel;
class QPushButton;

namespace sauvnet {

// The progress area of the main forms: three titled lines ("Envoyé :", "Temps restant :",
// "Débit :") and the "Annuler" button, shown only while a transfer runs. The gauge goes
// under it.
class ProgressFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit ProgressFrame(QWidget* parent = nullptr);
    QLabel* value(int index) const { return m_values[index]; }
    QLabel* title(int index) const { return m_titles[index]; }
    void setFirstTitle(const QString& text); // "Envoyé :" or "Reçu :"
    // Shown with empty values while busy, hidden otherwise.
    void setActive(bool active);
    QPushButton* cancelButton() const { return m_cancel; }

signals:
    void cancelRequested();

private:
    QLabel* m_titles[3];
    QLabel* m_values[3];
    QPushButton* m_cancel;
};

} // namespace sauvnet
