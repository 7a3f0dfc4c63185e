#pragma once

#include <QtGlobal>
#include <functional>
#include <optional>

// A full disk without privileges: runs work in a child process whose files may not grow
// past limitBytes (RLIMIT_FSIZE, with SIGXFSZ ignored, so a write beyond it fails or
// comes back short). Returns what work returned, or nullopt when the child died. Only
// the files work leaves behind tell the parent anything else.
std::optional<bool> RunUnderFileSizeLimit(qint64 limitBytes, const std::function<bool()>& work);
