#pragma once

#include <QString>

namespace sauvnet {

// For a box about a file that could not be written into folder: the folder, and why when
// a file cannot be written there now (permission, full disk, ...).
QString FolderWriteCause(const QString& folder);

} // namespace sauvnet
