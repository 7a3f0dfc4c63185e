#pragma once

namespace sauvnet {

class ViewPort;
struct RunState;

// Waits before a server that said it was busy is asked again, the status bar counting the
// seconds down and the window alive; false once the user cancelled.
bool WaitForBusyServer(RunState& state, ViewPort& view, int seconds);

} // namespace sauvnet
