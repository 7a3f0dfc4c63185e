#pragma once

#include "core/AppMode.h"

#include <memory>

class QApplication;

namespace sauvnet {

class MainFormBase;
class Prompter;
struct RunState;

// Start-up: the mode from the job file, the title, and that mode's main form, loaded.
// Returns null when the form refused to start (another instance, no server settings).
std::unique_ptr<MainFormBase> StartSauvnet(RunState& state, Prompter& prompter);

int SauvnetMain(QApplication& app);

} // namespace sauvnet
