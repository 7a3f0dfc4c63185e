#pragma once

#include <QString>

namespace sauvnet {

class Clock;
struct FtpTimeouts;
struct RunState;

// What the backup form says of the dossier's backup as it opens, looked up on a session
// of its own with no view and no question (and nothing recorded or mended on the server):
// "Dernière sauvegarde Internet : le <date> (<size> Ko)", that there is none, or that the
// server could not be reached. state.Cancel stops it at once; empty then, and without
// connecting when the dossier's names are refused (IsRemoteNamePart).
QString LastBackupText(const RunState& state, const Clock& clock, const FtpTimeouts& timeouts);

} // namespace sauvnet
