#pragma once

#include "core/CancelFlag.h"
#include "core/ProgramFiles.h"
#include "core/TlsSettings.h"

#include <QString>

namespace sauvnet {

// The run's shared variables: one object, created at start-up and passed by reference
// to every form and workflow. Paths are held in the host's native style; DossierPath
// always ends with a separator once normalised.
class OperationLog;

struct RunState {
    QString AppTitle;    // "<mode caption> - Version 2.08"
    QString ProgramDir;  // folder of the running executable, no trailing separator
    QString DossierPath; // dossier folder, ending with a separator
    QString DossierNum;  // "P" or "S" + five digits
    QString DossierTitle;
    QString AgaDest = QStringLiteral("AGA00");
    QString FtpServer; // may carry ":port"
    QString FtpUser;
    QString FtpPassword;
    QString ZipKey;
    TlsSettings tls;
    int rateCapKb = 0; // Ko/s a transfer may take; 0: the whole line
    bool AutoDialed = false;
    int RemoteDossierIndex = 0;
    int UtcOffsetHours = 0;
    CancelFlag Cancel;                 // the user (or a signal) asked the running operation to stop
    const OperationLog* log = nullptr; // set while an operation runs

    QString zipPassword() const { return ZipKey + DossierNum; }
    ProgramFiles files() const { return ProgramFiles{ProgramDir}; }
};

} // namespace sauvnet
