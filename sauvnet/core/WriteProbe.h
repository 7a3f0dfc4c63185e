#pragma once

#include <QString>

namespace sauvnet {

// Why a file cannot be written into folder now, as an errno value; 0 when a file of some
// tens of kilobytes can be. A missing folder is judged by the nearest one above it that
// exists, where it would be made. The probe file is removed at once.
int FolderWriteError(const QString& folder);

} // namespace sauvnet
