#pragma once

#include <QString>

namespace sauvnet {

// ${XDG_CONFIG_HOME:-$HOME/.config}, as the launchers and systemd read it (a relative
// XDG_CONFIG_HOME counts as unset).
QString UserConfigDir();

// One line, the absolute path of the user's office folder; the system's launchers
// start the programs found there.
QString RecordedProgramDirFile();

// Where systemd looks for the user's own units.
QString UserUnitDir();

} // namespace sauvnet
