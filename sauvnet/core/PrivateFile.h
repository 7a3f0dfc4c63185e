#pragma once

#include <QFile>
#include <QString>

namespace sauvnet {

// The program folder's files that tell what the operations did (Sauvnet.log and its older
// half, Restauration.journal): its owner's alone, or its group's too when the folder is an
// office folder shared with a group (setgid and group-writable, as installer --groupe makes
// it), so that every member's run may write them. Never readable by others.
QFileDevice::Permissions PrivateFileMode(const QString& folder);

// Opens path for appending. A new file gets PrivateFileMode of its folder whatever the
// umask; an existing one of the user's that is wider (left by an older version) is narrowed
// to it, never widened. Neither a symbolic link nor anything but a regular file is opened.
bool OpenPrivateForAppend(QFile& file, const QString& path);
// Narrows an existing file the same way, without opening it for writing.
void NarrowPrivateFile(const QString& path);

} // namespace sauvnet
