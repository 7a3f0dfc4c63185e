#pragma once

#include <QtGlobal>
#include <functional>
#include <optional>

namespace sauvnet {

// Runs work in a child process and returns what it returned, or nullopt when the child
// died (or ended itself with _exit(2) or more, as a "killed" test step does). Only the
// files work leaves behind tell the parent anything else.
std::optional<bool> RunInChild(const std::function<bool()>& work);

// A full disk without privileges: RunInChild with the child's files unable to grow past
// limitBytes (RLIMIT_FSIZE, with SIGXFSZ ignored, so a write beyond it fails or comes
// back short).
std::optional<bool> RunUnderFileSizeLimit(qint64 limitBytes, const std::function<bool()>& work);

// RunInChild with file modes binding the child even when it runs as root (its power to
// override them dropped), so that a file of mode 000 cannot be read.
std::optional<bool> RunWithFileModesEnforced(const std::function<bool()>& work);

} // namespace sauvnet
