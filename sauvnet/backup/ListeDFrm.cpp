/*
 * The dossier list dialog for backups: a RemoteListDialog over a DossierListModel that reads the
 * backup listing and checks the chosen row before taking it.
 */
#include "backup/ListeDFrm.h"

#include "core/RunState.h"
#include "transfer/DossierListModel.h"
#include "transfer/DossierSelection.h"

namespace sauvnet {

namespace {
// The base caption, also used as the box title of ValidateSelection.
const QString kCaption = QStringLiteral("Liste des Dossiers sur Internet");
}

ListeDFrm::ListeDFrm(RunState& state, Prompter& prompter, Connectivity& net, std::function<void()> initialiseCompta,
                     QWidget* parent)
    : RemoteListDialog(state, prompter, net, new DossierListModel, std::move(initialiseCompta), parent)
{
    setObjectName(QStringLiteral("ListeDFrm"));
    setWindowTitle(kCaption);
}

QString ListeDFrm::activatedCaption() const
{
    // With destination AGA44 this reads "AGA44 - Liste des Dossiers sur Internet".
    return state().AgaDest + QStringLiteral(" - ") + kCaption;
}

void ListeDFrm::readList(const WorkflowPorts& ports, const ShowRows& show)
{
    ConnectAndFill(ports.state, ports.view, ports.prompter, ports.net, show, ports.timeouts);
}

bool ListeDFrm::take(const DossierRow* row)
{
    // The tests show a null row refused with a box, leaving the list open.
    return ValidateSelection(row, state(), prompter(), windowTitle());
}

} // namespace sauvnet
