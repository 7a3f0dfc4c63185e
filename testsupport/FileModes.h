#pragma once

#include <QString>

#include <sys/types.h>

namespace sauvnet {

// The permission bits of a file (07777), or -1 when it cannot be read.
int ModeOf(const QString& path);

// The umask most systems start with, for as long as it lives: a mode check then means
// something (a file created without an explicit mode would show 0644).
class CommonUmask {
public:
    CommonUmask();
    ~CommonUmask();
    CommonUmask(const CommonUmask&) = delete;
    CommonUmask& operator=(const CommonUmask&) = delete;

private:
    mode_t m_old;
};

// Makes folder an office folder as installer --groupe leaves it: setgid, the group may
// write, others may not enter. False when the system refuses.
bool MakeGroupFolder(const QString& folder);

} // namespace sauvnet
