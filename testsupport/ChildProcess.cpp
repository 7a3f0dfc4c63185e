/*
 * Runs a test step in a forked child, so that limits and dropped privileges stay in the child. The
 * parent gets true or false from the child's exit code 0 or 1. It gets nullopt when fork fails,
 * when the child dies by a signal, or when the child exits with another code, such as 3 when the
 * setup fails.
 */
#include "testsupport/ChildProcess.h"

#include <csignal>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sauvnet {

std::optional<bool> RunInChild(const std::function<bool()>& work)
{
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0)
        ::_exit(work() ? 0 : 1); // no destructors: they belong to the parent
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

std::optional<bool> RunUnderFileSizeLimit(qint64 limitBytes, const std::function<bool()>& work)
{
    return RunInChild([&] {
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
        // child.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{rlim_t(limitBytes), rlim_t(limitBytes)};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(3);
        return work();
    });
}

std::optional<bool> RunWithFileModesEnforced(const std::function<bool()>& work)
{
    return RunInChild([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
        if (::syscall(SYS_capget, &header, data) != 0)
            ::_exit(3);
        // Removing these capabilities makes file permission checks apply even when the tests run
        // as root.
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
            data[CAP_TO_INDEX(cap)].effective &= ~CAP_TO_MASK(cap);
            data[CAP_TO_INDEX(cap)].permitted &= ~CAP_TO_MASK(cap);
        }
        if (::syscall(SYS_capset, &header, data) != 0)
            ::_exit(3);
        return work();
    });
}

} // namespace sauvnet
