/*
 * Turns the row chosen in the dossier list into the run's current dossier. It refuses, with a box,
 * a missing row, unusable remote names or a local number clash. The run state is written only once
 * every check has passed.
 */
#include "transfer/DossierSelection.h"

#include "core/Paths.h"
#include "core/Ports.h"
#include "core/RunState.h"
#include "transfer/DossierList.h"
#include "transfer/DossierNames.h"

namespace sauvnet {

bool ValidateSelection(const DossierRow* row, RunState& state, Prompter& prompter, const QString& caption)
{
    if (!row) {
        prompter.inform(QStringLiteral("Sélectionnez d'abord un dossier !"), caption, Prompter::Icon::Information);
        return false;
    }
    // The row's names came from the server's listing.
    if (!CheckRemoteNames(row->number, row->remoteTitle, state.AgaDest, prompter, caption))
        return false;
    // Absent and SameTitle rows pass; only a local dossier with another title under the same
    // number blocks the choice.
    if (row->state == LocalState::OtherTitle) {
        prompter.inform(QStringLiteral("Un dossier avec un intitulé différent est déjà présent sur le poste local !"
                                       "\n\n-> Modifiez d'abord le numéro du dossier."),
                        caption, Prompter::Icon::Exclamation);
        return false;
    }
    const PathStyle style = HostStyle();
    // The new dossier folder is named after the row's number, placed beside the current dossier
    // folder, and ends with the host's separator.
    state.DossierPath = JoinPath(DossierParentFolder(state.DossierPath), row->number, style) + Separator(style);
    state.DossierNum = row->number;
    state.DossierTitle = row->remoteTitle;
    // The LocalState value (0, 1 or 2) is kept as a plain index.
    state.RemoteDossierIndex = static_cast<int>(row->state);
    return true;
}

} // namespace sauvnet
