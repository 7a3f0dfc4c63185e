/*
 * Turns the Unix attributes recorded in a zip member into permission bits, and chooses the mode a
 * restored file is created with.
 */
#include "store/zip/MemberMode.h"

#include "core/FileModes.h"

#include <sys/stat.h>
#include <zip.h>

namespace sauvnet {

std::optional<quint32> RecordedMode(quint8 system, quint32 externalAttributes)
{
    if (system != ZIP_OPSYS_UNIX)
        return std::nullopt;
    // setuid, setgid and sticky bits are never given back.
    const quint32 mode = externalAttributes >> 16;
    if (!S_ISREG(mode))
        return std::nullopt;
    return mode & 0777;
}

mode_t PlacedFileMode(std::optional<quint32> recorded, const QString& path)
{
    // Example: recorded 0666 with umask 027 gives 0640.
    return recorded ? mode_t(*recorded) & ~CurrentUmask() : ReplacingFileMode(path);
}

} // namespace sauvnet
