#pragma once

#include <QString>

namespace sauvnet {

class Prompter;
struct DossierRow;
struct RunState;

// The choice made in the dossier list. With no row (nullptr), a row whose names could
// leave the AGA folder (CheckRemoteNames), or a row whose number is taken locally by a
// dossier with another title, it tells the user (boxes titled `caption`) and returns
// false. Otherwise the run takes the row's dossier: number, title, folder beside the
// current one, and RemoteDossierIndex from its local state.
bool ValidateSelection(const DossierRow* row, RunState& state, Prompter& prompter, const QString& caption);

} // namespace sauvnet
