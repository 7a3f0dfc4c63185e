#pragma once

#include "transfer/WorkflowPorts.h"

#include <functional>

namespace sauvnet {

// A workflow given the ports it runs with.
using Workflow = std::function<void(const WorkflowPorts& ports)>;

// Runs work on a worker thread, so that the window stays alive however long it takes,
// and returns once it has ended; the window's events run meanwhile. The worker's ports
// reach the window's own view and prompter on the window's thread: status, caption, busy
// and topmost in order; progress labels and gauge coalesced, latest value first shown;
// boxes answered there while the worker waits. The run state, connectivity and clock are
// shared: the window must not change the run state while the work runs (its controls are
// off while busy). Called on the window's thread.
void RunOnWorker(const WorkflowPorts& windowPorts, const Workflow& work);

// Runs fn on the window's thread and waits for it: for a step of a workflow that opens a
// window. Called on the window's thread, runs fn at once.
void OnWindowThread(const std::function<void()>& fn);

} // namespace sauvnet
