#pragma once

namespace sauvnet {

// The programs hold the FTP password and the archive key in memory: a crash must not
// write them into a core file, nor may another process of the user read them through
// ptrace or /proc. Called first thing in main; SAUVNET_DEBUG=1 keeps dumps for a developer.
void DisableCoreDumps();

} // namespace sauvnet
