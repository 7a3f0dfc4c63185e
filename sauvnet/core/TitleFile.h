#pragma once

#include <QString>

namespace sauvnet {

// Intitule.dat in the dossier folder: one line, the title, CR LF, Windows-1252.
// Written atomically (temporary file then rename).
bool WriteTitleFile(const QString& dossierPath, const QString& title);

} // namespace sauvnet
