#pragma once

#include <QString>

namespace sauvnet {

class Prompter;
struct RunState;

// "P00123-DUPONT", as the messages quote the dossier.
QString DossierLabel(const RunState& state);

// The dossier's number and title and the destination become a remote path (see
// IsRemoteNamePart). A name that could leave the AGA folder is refused in a box, titled
// caption, that names the field, before any connection; true when the names are usable.
bool CheckRemoteNames(const QString& number, const QString& title, const QString& aga, Prompter& prompter,
                      const QString& caption);
// The same for the run's DossierNum, DossierTitle and AgaDest, boxes titled AppTitle.
bool CheckRemoteNames(const RunState& state, Prompter& prompter);

} // namespace sauvnet
