/*
 * Writes the dossier's title as Intitule.dat, one CR LF-ended line.
 */
#include "TitleFile.h"

#include "AnsiLines.h"
#include "Paths.h"

bool WriteTitleFile(const QString& dossierPath, const QString& title)
{
    return WriteAnsiLines(JoinPath(dossierPath, QStringLiteral("Intitule.dat")), {title});
}
