#pragma once

#include <QString>

namespace sauvnet {

struct RunState;

// The start of every run, window or command, once it holds the program folder's lock:
// completes or undoes a restore that was killed while placing its files, removes the work
// archive of a killed transfer, and reads the server settings into the run. "" when the
// run may go on; else why not (no settings file, or a damaged one), told by every
// program before it ends.
QString StartRun(RunState& state);

} // namespace sauvnet
