#include "store/zip/MemberMode.h"

#include "core/FileModes.h"

#include <sys/stat.h>
#include <zip.h>

namespace sauvnet {

std::optional<quint32> RecordedMode(zip* archive, quint64 index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0 || system != ZIP_OPSYS_UNIX)
        return std::nullopt;
    // setuid, setgid and sticky bits are never given back.
    const quint32 mode = attributes >> 16;
    if (!S_ISREG(mode))
        return std::nullopt;
    return mode & 0777;
}

mode_t PlacedFileMode(std::optional<quint32> recorded, const QString& path)
{
    return recorded ? mode_t(*recorded) & ~CurrentUmask() : ReplacingFileMode(path);
}

} // namespace sauvnet
