#pragma once

#include <QString>
#include <optional>
#include <sys/types.h>

namespace sauvnet {

// The permission bits (0777 at most) that an archive made on a Unix system records for a
// member's file; none for an archive from another system, a member that is no regular
// file, or one written without them.
std::optional<quint32> RecordedMode(quint8 system, quint32 externalAttributes);

// The mode a member's file gets at path: the recorded bits, never beyond the umask; without
// them, the mode of the regular file it replaces there, else the umask's.
mode_t PlacedFileMode(std::optional<quint32> recorded, const QString& path);

} // namespace sauvnet
