/*
 * Installs one C handler for SIGINT and SIGTERM that raises the flag held in a file-global
 * pointer. The constructor saves the former actions in file-global state, and the destructor puts
 * them back.
 */
#include "cli/Interruption.h"

#include "core/CancelFlag.h"

#include <csignal>

namespace sauvnet {

namespace {

CancelFlag* g_flag = nullptr;
struct sigaction g_formerInt {};
struct sigaction g_formerTerm {};

extern "C" void OnInterrupt(int)
{
    if (g_flag)
        g_flag->raise(); // lock-free store: safe in a handler
}

} // namespace

Interruption::Interruption(CancelFlag& flag)
{
    g_flag = &flag;
    // Zeroed flags, and a mask that blocks no extra signals while the handler runs.
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &g_formerInt);
    sigaction(SIGTERM, &action, &g_formerTerm);
}

Interruption::~Interruption()
{
    sigaction(SIGINT, &g_formerInt, nullptr);
    sigaction(SIGTERM, &g_formerTerm, nullptr);
    // The pointer is cleared after the former handlers are back, so the handler never reaches a
    // flag that is gone.
    g_flag = nullptr;
}

} // namespace sauvnet
