#pragma once

#include <QString>

namespace sauvnet {

// Set by an office folder's launchers: the programs themselves live read-only in a system
// folder, their settings and work files in the office folder.
inline constexpr char kProgramDirVariable[] = "SAUVNET_PROGRAMME";

// The program folder: kProgramDirVariable when set (made absolute and clean), else the
// executable's own folder. No trailing separator.
QString ProgramDir();

} // namespace sauvnet
