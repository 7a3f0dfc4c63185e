#pragma once

#include "store/FtpSession.h"
#include "transfer/TransferProgress.h"

namespace sauvnet {

class Clock;
class Connectivity;
class Prompter;
class ViewPort;
struct RunState;

// Everything a backup workflow may touch: the run's state, the window (through its view
// port), the message boxes and the services. The form builds one per action; tests build
// one over a recording view, a scripted prompter and the FTP fixture.
struct BackupPorts {
    RunState& state;
    ViewPort& view;
    Prompter& prompter;
    Connectivity& net;
    const Clock& clock;
    FtpTimeouts timeouts = {};
    TransferProgress::Options progress = {};
};

} // namespace sauvnet
