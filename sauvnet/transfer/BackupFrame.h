#pragma once

#include "store/FtpSession.h"

#include <QString>
#include <functional>

namespace sauvnet {

class Connectivity;
class Prompter;
class ViewPort;
struct RunState;

// What the date and deletion actions work with: the run, the form, its boxes, the line.
struct BackupActionContext {
    RunState& state;
    ViewPort& view;
    Prompter& prompter;
    Connectivity& net;
    FtpTimeouts timeouts = {};
};

// Runs on the open connection with the remote path of the dossier's backup in the
// current destination and the long text of its date (empty when there is no backup).
using BackupBody = std::function<void(FtpSession& session, const QString& path, const QString& dateText)>;

// The frame of both actions: busy is true for the whole action and false again on every
// path; the connection sequence; the lookup; the form keeps its idle layout.
void WithBackupLookup(const BackupActionContext& ctx, bool& busy, const BackupBody& body);
// "Aucune sauvegarde présente sur Internet !"
void TellNoBackup(const BackupActionContext& ctx);

} // namespace sauvnet
