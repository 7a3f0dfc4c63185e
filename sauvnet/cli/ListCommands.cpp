#include "cli/CliCommands.h"

#include "cli/CliRun.h"
#include "cli/TableText.h"
#include "core/RunState.h"
#include "transfer/DossierList.h"
#include "transfer/DossierListModel.h"
#include "transfer/TamponList.h"

namespace sauvnet {

namespace {

// ConnectAndFill or ConnectAndList: the connection sequence around one of the lists.
using ListReader = bool (*)(RunState&, ViewPort&, Prompter&, Connectivity&, const ShowRows&, const FtpTimeouts&);

// The rows as the list window shows them, one line each.
int printList(const ParsedCommand& command, const Console& console, AppMode mode, ListReader read)
{
    return RunServerCommand(command, console, mode, [read](CliContext& c) {
        DossierListModel model;
        const bool listed = read(
            c.state, c.view, c.prompter, c.ports.net, [&model](const QList<DossierRow>& rows) { model.setRows(rows); },
            c.ports.timeouts);
        Write(c.console.out, TabSeparatedRows(model));
        return listed;
    });
}

} // namespace

int Liste(const ParsedCommand& command, const Console& console)
{
    return printList(command, console, AppMode::Backup, ConnectAndFill);
}

int TamponListe(const ParsedCommand& command, const Console& console)
{
    return printList(command, console, AppMode::Receive, ConnectAndList);
}

} // namespace sauvnet
