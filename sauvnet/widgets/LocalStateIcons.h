#pragma once

#include "transfer/LocalDossier.h"

#include <QIcon>

namespace sauvnet {

// The list's row images, drawn in code: a green tick (the same dossier is here), an
// orange exclamation mark (the number is taken by another dossier), a blue arrow (not
// here yet, can be received).
QIcon LocalStateIcon(LocalState state);

} // namespace sauvnet
