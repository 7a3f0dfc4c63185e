/*
 * Holds the two steps that open a reception. ArchiveToReceive finds the run's archive on the
 * server, with pathOf choosing where it lies. BeginReception then asks the two optional questions
 * before the download. The size and date text it returns are what callers can quote in the details
 * passed to BeginReception.
 */
#include "transfer/ReceptionStart.h"

#include "core/Paths.h"
#include "core/Ports.h"
#include "core/RunState.h"
#include "store/RemoteLookup.h"
#include "transfer/SetAsideRecovery.h"
#include "transfer/WorkflowPorts.h"

namespace sauvnet {

std::optional<ArchiveFound> ArchiveToReceive(FtpSession& session, const WorkflowPorts& ports, ArchivePathFn pathOf,
                                             const QString& missingBox, const QString& missingStatus)
{
    const RunState& state = ports.state;
    // pathOf builds the remote path from the session's current folder and the run's state.
    const QString remote = pathOf(GetFtpCurrentDir(session), state);
    // LookUpArchive may first put back a copy set aside by an interrupted upload, telling the user
    // so.
    const auto info = LookUpArchive(session, ports.prompter, state.AppTitle, remote);
    if (!info) {
        ports.prompter.inform(missingBox, state.AppTitle, Prompter::Icon::Exclamation);
        ports.view.setStatus(missingStatus);
        return std::nullopt;
    }
    // The date text uses the run's UTC offset and today's date from the clock port.
    return ArchiveFound{remote, info->size, FileDateText(*info, state.UtcOffsetHours, ports.clock.now().date())};
}

bool BeginReception(const WorkflowPorts& ports, bool ask, const QString& what, const QString& details)
{
    RunState& state = ports.state;
    if (ask
        && !ConfirmTwice(ports.prompter, QStringLiteral("Confirmez-vous la réception %1 ?").arg(what) + details,
                         QStringLiteral("Etes-vous bien sûr pour cette réception %1 ?").arg(what) + details,
                         state.AppTitle)) {
        ports.view.setStatus(QStringLiteral("Pas de réception."));
        return false;
    }
    ports.view.setStatus(QStringLiteral("Réception du fichier en cours ..."));
    return true;
}

} // namespace sauvnet
