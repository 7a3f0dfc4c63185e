#pragma once

#include "widgets/RemoteListDialog.h"

#include <functional>

namespace sauvnet {

// "Liste des Dossiers sur Internet": every backup of the current destination, compared
// with this computer's dossiers; "&OK" makes the chosen one the backup form's dossier.
class ListeDFrm : public RemoteListDialog {
    Q_OBJECT
public:
    // initialiseCompta shows the chosen dossier on the backup form.
    ListeDFrm(RunState& state, Prompter& prompter, Connectivity& net, std::function<void()> initialiseCompta,
              QWidget* parent = nullptr);

protected:
    QString activatedCaption() const override;
    void readList(const WorkflowPorts& ports, const ShowRows& show) override;
    bool take(const DossierRow* row) override;
};

} // namespace sauvnet
