#pragma once

namespace sauvnet {

struct RunState;

enum class RunStart {
    Ready,
    NoServerSettings, // told as kNoServerSettingsText by every program
};

// The start of every run, window or command, once it holds the program folder's lock:
// completes or undoes a restore that was killed while placing its files, removes the work
// archive of a killed transfer, and reads the server settings into the run.
RunStart StartRun(RunState& state);

} // namespace sauvnet
