#pragma once

#include <QString>

namespace sauvnet {

class Prompter;
class ViewPort;
struct RunState;

// What stays safe after a failure, said after the failure's own text.
inline const QString kNothingChangedText =
    QStringLiteral("Rien n'a été modifié, ni sur Internet ni sur cet ordinateur.");
inline const QString kPreviousBackupKeptText =
    QStringLiteral("La sauvegarde précédente sur Internet n'a pas été modifiée.");
inline const QString kDossierKeptText = QStringLiteral("Le dossier de cet ordinateur n'a pas été modifié.");
inline const QString kPreviousTamponKeptText =
    QStringLiteral("Le fichier Tampon.dat précédent sur Internet n'a pas été modifié ; celui de cet ordinateur est "
                   "conservé pour un nouvel essai.");

// The box's text: the status, why when it is known, then what is safe.
QString FailureBoxText(const QString& status, const QString& safe, const QString& cause = {});

// A failure is said twice: the designed status text in the status bar, and a box (warning
// icon, the run's title) that repeats it and says what is safe. After a cancel only the
// status is set: the cancel is said in its place.
void TellFailure(const RunState& state, ViewPort& view, Prompter& prompter, const QString& status, const QString& safe,
                 const QString& cause = {});

} // namespace sauvnet
