#include "backup/SauvnetFrm.h"

#include "transfer/BackupPorts.h"
#include "store/Connectivity.h"
#include "backup/ListeDFrm.h"
#include "widgets/ProgressFrame.h"
#include "transfer/ReceiveDossier.h"
#include "transfer/RemoteBackupActions.h"
#include "transfer/SendDossier.h"
#include "core/SystemClock.h"
#include "widgets/Topmost.h"

#include <QComboBox>

namespace sauvnet {

namespace {
Connectivity& hostConnectivity()
{
    static PermanentConnectivity net;
    return net;
}
const Clock& systemClock()
{
    static const SystemClock clock;
    return clock;
}
} // namespace

BackupPorts SauvnetFrm::ports() { return BackupPorts{state(), *this, prompter(), hostConnectivity(), systemClock()}; }

void SauvnetFrm::runAction(int index)
{
    switch (index) {
    case Envoyer: runTransfer(BusyMode::Sending, [this] { SendDossier(ports()); }); break;
    case Recevoir: runTransfer(BusyMode::Receiving, [this] { ReceiveDossier(ports(), restoreChoice()); }); break;
    case DateSauvegarde: ShowLastBackupDate({state(), *this, prompter(), hostConnectivity()}, Busy); break;
    case SupprimerSauvegarde: DeleteBackup({state(), *this, prompter(), hostConnectivity()}, Busy); break;
    case RechercheDossiers:
        RunOutOfTop(this, [this] {
            ListeDFrm list(state(), prompter(), hostConnectivity(), [this] { InitialiseCompta(); }, this);
            list.exec();
        });
        break;
    default: break;
    }
}

void SauvnetFrm::runTransfer(BusyMode mode, const std::function<void()>& workflow)
{
    if (Busy)
        return;
    Busy = true;
    m_progress->setFirstTitle(mode == BusyMode::Sending ? QStringLiteral("Envoyé :") : QStringLiteral("Reçu :"));
    m_busyMode = mode;   // the workflow's setBusy(true) highlights this button
    workflow();
    m_busyMode = BusyMode::Idle;
    Busy = false;
}

RestoreChoice SauvnetFrm::restoreChoice() const
{
    return RestoreChoice{TransferType(qMax(0, m_dossier.typeTrfCb->currentIndex())), m_anneeCb->currentText()};
}

} // namespace sauvnet
