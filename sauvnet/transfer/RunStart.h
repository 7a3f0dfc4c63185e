#pragma once

#include <QString>
#include <functional>

namespace sauvnet {

struct RunState;

// The start of every run, window or command, once it holds the program folder's lock:
// completes or undoes a restore that was killed while placing its files (and tells what it
// did in one line), removes the work archive of a killed transfer, and reads the server
// settings into the run. "" when the run may go on; else why not (no settings file, or a
// damaged one), told by every program before it ends.
QString StartRun(RunState& state, const std::function<void(const QString& line)>& tell);

} // namespace sauvnet
