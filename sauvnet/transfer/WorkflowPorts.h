#pragma once

#include "store/FtpSession.h"
#include "transfer/TransferProgress.h"

namespace sauvnet {

class Clock;
class Connectivity;
class Prompter;
class ViewPort;
struct RunState;

// Everything a workflow may touch: the run's state, the window (through its view port),
// the message boxes and the services. Every form gets it from its form base, the command
// line builds one over the console; tests build one over a recording view, a scripted
// prompter and the FTP fixture.
struct WorkflowPorts {
    RunState& state;
    ViewPort& view;
    Prompter& prompter;
    Connectivity& net;
    const Clock& clock;
    FtpTimeouts timeouts = {};
    TransferProgress::Options progress = {};
};

} // namespace sauvnet
