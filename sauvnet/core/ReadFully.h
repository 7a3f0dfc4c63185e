#pragma once

#include <QtGlobal>

namespace sauvnet {

// Reads size bytes at offset, retrying short and interrupted reads. Returns how many were
// read: size, fewer when the file ends first, or -1 with errno set.
qint64 ReadFullyAt(int fd, char* data, qint64 size, qint64 offset);

} // namespace sauvnet
