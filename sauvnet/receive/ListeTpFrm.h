#pragma once

#include "widgets/RemoteListDialog.h"

#include <functional>

namespace sauvnet {

// "Liste des Fichiers Tampon sur Internet": the Tampon archives of the current
// destination, compared with this computer's dossiers. "&OK" makes the chosen one the
// reception form's dossier.
class ListeTpFrm : public RemoteListDialog {
    Q_OBJECT
public:
    // showChoice puts the chosen number and title on the reception form.
    ListeTpFrm(RunState& state, Prompter& prompter, Connectivity& net, std::function<void()> showChoice,
               QWidget* parent = nullptr);

protected:
    QString activatedCaption() const override;
    void readList(const WorkflowPorts& ports, const ShowRows& show) override;
    bool take(const DossierRow* row) override;
};

} // namespace sauvnet
