/*
 * Gathers the form's state, prompter, network and clock into BackupPorts, and sends with them
 * directly.
 */
#include "send/Sauvnet1Frm.h"

#include "transfer/BackupPorts.h"
#include "transfer/TamponSend.h"

namespace sauvnet {

BackupPorts Sauvnet1Frm::ports() { return BackupPorts{state(), *this, prompter(), m_net, m_clock}; }

void Sauvnet1Frm::SendTampon() { SendFailed = KeepsFormOpen(sauvnet::SendTampon(ports())); }

} // namespace sauvnet
