#pragma once

#include "store/FtpSession.h"

#include <QString>
#include <optional>

namespace sauvnet {

struct RunState;
struct WorkflowPorts;

// The steps before a reception of a dossier or of a Tampon file downloads its archive.

// The archive a reception is about: its remote path, its size as listed and the long text
// of its date.
struct ArchiveFound {
    QString path;
    qint64 size = -1;
    QString dateText;
};

// Where the run's archive lies below the login folder (RemoteLayout.h).
using ArchivePathFn = QString (*)(const QString& cwd, const RunState& state);

// The run's archive on the server, or nullopt after saying, in a box and in the status
// bar, that there is none.
std::optional<ArchiveFound> ArchiveToReceive(FtpSession& session, const WorkflowPorts& ports, ArchivePathFn pathOf,
                                             const QString& missingBox, const QString& missingStatus);

// The two questions, when `ask` is set, the second with Cancel as its default: `what` names
// what is received ("du dossier Bilvaron"), details follow each question. Then the status
// of a reception under way and the work archive's path. False when the user stops there.
bool BeginReception(const WorkflowPorts& ports, bool ask, const QString& what, const QString& details);

} // namespace sauvnet
