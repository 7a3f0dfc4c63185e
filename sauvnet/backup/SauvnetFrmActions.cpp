/*
 * Starts the window's server actions. Send and receive run through runTransfer, which is
 * exclusive. The backup date and deletion run as plain workflows. The dossier list opens as a
 * modal ListeDFrm that calls InitialiseCompta on the chosen dossier.
 */
#include "backup/SauvnetFrm.h"

#include "backup/ListeDFrm.h"
#include "transfer/ReceiveDossier.h"
#include "transfer/RemoteBackupActions.h"
#include "transfer/SendDossier.h"
#include "widgets/ProgressFrame.h"
#include "widgets/Topmost.h"

#include <QComboBox>

namespace sauvnet {

void SauvnetFrm::runAction(int index)
{
    switch (index) {
    case Envoyer: runTransfer(BusyMode::Sending, [](const WorkflowPorts& p) { SendDossier(p); }); break;
    case Recevoir:
        runTransfer(BusyMode::Receiving,
                    [choice = restoreChoice()](const WorkflowPorts& p) { ReceiveDossier(p, choice); });
        break;
    case DateSauvegarde: runWorkflow([](const WorkflowPorts& p) { ShowLastBackupDate(p); }); break;
    case SupprimerSauvegarde: runWorkflow([](const WorkflowPorts& p) { DeleteBackup(p); }); break;
    case RechercheDossiers:
        RunOutOfTop(this, [this] {
            ListeDFrm list(
                state(), prompter(), connectivity(), [this] { InitialiseCompta(); }, this);
            list.setTimeouts(timeouts());
            list.exec();
        });
        break;
    default: break;
    }
}

void SauvnetFrm::runTransfer(BusyMode mode, const Workflow& workflow)
{
    runExclusive([&] {
        // The progress frame's first label names the direction.
        m_progress->setFirstTitle(mode == BusyMode::Sending ? QStringLiteral("Envoyé :") : QStringLiteral("Reçu :"));
        m_busyMode = mode; // the workflow's setBusy(true) highlights this button
        RunOnWorker(ports(), workflow);
        // Reset after the worker returns, so later busy switches highlight nothing.
        m_busyMode = BusyMode::Idle;
    });
}

RestoreChoice SauvnetFrm::restoreChoice() const
{
    // currentIndex() is -1 on an empty combo; qMax turns that into the first type.
    return RestoreChoice{TransferType(qMax(0, m_dossier.typeTrfCb->currentIndex())), m_anneeCb->currentText()};
}

} // namespace sauvnet
