/*
 * Quotes a dossier as number-title, and refuses with a box any names the remote-name rules reject,
 * before they are used.
 */
#include "transfer/DossierNames.h"

#include "core/Ports.h"
#include "core/RemoteNameRules.h"
#include "core/RunState.h"

namespace sauvnet {

QString DossierLabel(const RunState& state)
{
    return state.DossierNum + QLatin1Char('-') + state.DossierTitle;
}

bool CheckRemoteNames(const QString& number, const QString& title, const QString& aga, Prompter& prompter,
                      const QString& caption)
{
    // No refusal means the three names are usable; otherwise its message is shown and false is
    // returned.
    const auto refusal = RemoteNamesRefusal(number, title, aga);
    if (refusal)
        prompter.inform(refusal->message, caption, Prompter::Icon::Exclamation);
    return !refusal;
}

bool CheckRemoteNames(const RunState& state, Prompter& prompter)
{
    return CheckRemoteNames(state.DossierNum, state.DossierTitle, state.AgaDest, prompter, state.AppTitle);
}

} // namespace sauvnet
