#pragma once

#include <QString>

namespace sauvnet {

// For a box about a file that could not be written into folder: the folder, and why when
// a file cannot be written there now (permission, full disk, ...).
QString FolderWriteCause(const QString& folder);
// For a box about a file that was not found in folder: why, when the folder is there but
// cannot be read (permission, ...); "" when nothing hides the file.
QString FolderReadCause(const QString& folder, const QString& name);

} // namespace sauvnet
