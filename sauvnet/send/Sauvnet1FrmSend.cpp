#include "Sauvnet1Frm.h"

#include "BackupPorts.h"
#include "TamponSend.h"

BackupPorts Sauvnet1Frm::ports() { return BackupPorts{state(), *this, prompter(), m_net, m_clock}; }

void Sauvnet1Frm::SendTampon() { SendFailed = KeepsFormOpen(::SendTampon(ports())); }
