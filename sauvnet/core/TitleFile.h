#pragma once

#include <QString>

namespace sauvnet {

inline const QString kTitleFile = QStringLiteral("Intitule.dat");
// A title file is one short line; anything larger is no title file.
constexpr qint64 kMaxTitleBytes = 64 * 1024;

// Intitule.dat in the dossier folder: one line, the title, CR LF, Windows-1252.
// Written atomically (temporary file then rename).
bool WriteTitleFile(const QString& dossierPath, const QString& title);

} // namespace sauvnet
