/*
 * Turns off core files on Unix and, on Linux, also clears the process's dumpable flag. Nothing is
 * changed when SAUVNET_DEBUG is exactly "1".
 */
#include "core/CoreDumps.h"

#include <QtGlobal>
#include <cstdlib>
#include <cstring>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace sauvnet {

void DisableCoreDumps()
{
    const char* debug = std::getenv("SAUVNET_DEBUG");
    if (debug && std::strcmp(debug, "1") == 0)
        return;
#ifdef Q_OS_UNIX
    // Soft and hard limits are both zero, so the process cannot raise its core limit again.
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
#endif
#ifdef Q_OS_LINUX
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
}

} // namespace sauvnet
