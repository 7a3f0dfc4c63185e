#pragma once

#include <QString>

namespace sauvnet {

class Prompter;
struct RunState;

// "P00123-DUPONT", as the messages quote the dossier.
QString DossierLabel(const RunState& state);

// The dossier's number and title become a remote file name inside the AGA folder; a title
// holding "/" or "\" (or being "." or "..") would put it elsewhere. Such a dossier is
// refused with a box before any connection; true when the names are usable.
bool CheckRemoteNames(const RunState& state, Prompter& prompter);

} // namespace sauvnet
