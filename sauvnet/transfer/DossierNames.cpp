#include "transfer/DossierNames.h"

#include "core/Ports.h"
#include "core/RunState.h"

namespace sauvnet {

namespace {

bool leavesFolder(const QString& part)
{
    return part.contains(QLatin1Char('/')) || part.contains(QLatin1Char('\\')) || part == QLatin1String(".")
           || part == QLatin1String("..");
}

} // namespace

QString DossierLabel(const RunState& state)
{
    return state.DossierNum + QLatin1Char('-') + state.DossierTitle;
}

bool CheckRemoteNames(const RunState& state, Prompter& prompter)
{
    if (!leavesFolder(state.DossierTitle) && !leavesFolder(state.DossierNum))
        return true;
    prompter.inform(QStringLiteral("L'intitulé du dossier Bilvaron '") + DossierLabel(state)
                        + QStringLiteral("' ne peut pas servir de nom de sauvegarde sur Internet.\r\n\r\n"
                                         "Les caractères / et \\ ainsi que les intitulés « . » et « .. » "
                                         "ne sont pas admis."),
                    state.AppTitle, Prompter::Icon::Exclamation);
    return false;
}

} // namespace sauvnet
