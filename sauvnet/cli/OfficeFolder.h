#pragma once

#include "core/ServerSettings.h"

#include <QString>

namespace sauvnet {

// A program folder for an office: the programs stay read-only in systemDir, the folder
// holds their settings and work files and a launcher for each.
struct OfficeFolderRequest {
    QString dir;       // absolute and clean
    QString systemDir; // where the programs themselves are
    QString group;     // "" : the user's own folder
    bool replace = false;
    ServerSettings settings;
};

// Makes the folder (settings, launchers) and records it as the user's; "" on success,
// else why not, in French. An existing Sauvnet.ini and work files are left as they are.
QString MakeOfficeFolder(const OfficeFolderRequest& request);

} // namespace sauvnet
