#pragma once

#include <QString>

namespace sauvnet {

// What the system said (an errno value), in French, for the end of a sentence: "permission
// refusée", "espace disque insuffisant", ...
QString SystemErrorText(int error);
// Whether the error means that the disk has no room left for the file being written (a
// file size limit included: the file cannot grow either way).
bool IsNoRoomError(int error);

} // namespace sauvnet
