#pragma once

#include <QString>
#include <sys/types.h>

namespace sauvnet {

// The process's file creation mask, read without changing it: umask() only reads it by
// setting it, which would give other threads' new files a wrong mask meanwhile. Where it
// cannot be read, the narrowest mask (owner only) is assumed.
mode_t CurrentUmask();

// The mode a file created by the process gets: read and write for all, less the umask.
mode_t NewFileMode();

// The mode of a file written to replace whatever lies at path: that of the regular file
// there, else NewFileMode() (a symbolic link there is no file of ours to take a mode from).
mode_t ReplacingFileMode(const QString& path);

// A folder made for files of these modes (their bits or-ed together) lets a class of users
// (group, others) read and pass through only when one of the files lets it read, and never
// beyond the umask; its owner always has every right on it.
mode_t FolderModeFor(mode_t widestFileModes);

} // namespace sauvnet
