/*
 * Writes a dossier's title as the single line of Intitule.dat in the dossier folder, through
 * WriteAnsiLines.
 */
#include "core/TitleFile.h"

#include "core/AnsiLines.h"
#include "core/Paths.h"

namespace sauvnet {

bool WriteTitleFile(const QString& dossierPath, const QString& title)
{
    return WriteAnsiLines(JoinPath(dossierPath, QStringLiteral("Intitule.dat")), {title});
}

} // namespace sauvnet
