/*
 * Compares a remote dossier with the folder of the same number on this computer. The local title
 * is read from the first field of the first line of Intitule.dat.
 */
#include "transfer/LocalDossier.h"

#include "core/AnsiLines.h"
#include "core/Paths.h"

namespace sauvnet {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

QString DossierParentFolder(const QString& dossierPath)
{
    return FolderPart(dossierPath, Separator(HostStyle()));
}

QString FirstTitleField(const QString& line)
{
    qsizetype start = 0;
    // Only spaces and tabs are skipped; trailing blanks of an unquoted field are kept.
    while (start < line.size() && isBlank(line[start]))
        ++start;
    if (start < line.size() && line[start] == u'"') {
        const qsizetype close = line.indexOf(u'"', start + 1);
        // For example, a line with leading blanks, "DUPONT, Jean" in quotes, then ,12 gives
        // DUPONT, Jean. An unclosed quote, as in "DUPONT, takes the rest of the line: DUPONT.
        return close < 0 ? line.mid(start + 1) : line.mid(start + 1, close - start - 1);
    }
    const qsizetype comma = line.indexOf(u',', start);
    // DUPONT,12 gives DUPONT; a line with no comma is taken whole from its first non-blank
    // character.
    return comma < 0 ? line.mid(start) : line.mid(start, comma - start);
}

LocalDossier AbsentLocalDossier()
{
    return {QStringLiteral("Pas de dossier"), LocalState::Absent};
}

LocalDossier CheckLocalDossier(const QString& parentFolder, const QString& number, const QString& remoteTitle)
{
    const QString folder = JoinPath(parentFolder, number);
    if (!FileExists(JoinPath(folder, QStringLiteral("Dossier.dat"))))
        return AbsentLocalDossier();
    const QString titleFile = JoinPath(folder, QStringLiteral("Intitule.dat"));
    if (!FileExists(titleFile))
        return {QStringLiteral("Intitulé non précisé"), LocalState::OtherTitle};
    // An empty Intitule.dat gives an empty title; the comparison with the remote title is exact,
    // letter case included.
    const QString title = FirstTitleField(ReadAnsiLines(titleFile).value(0));
    return {title, title == remoteTitle ? LocalState::SameTitle : LocalState::OtherTitle};
}

} // namespace sauvnet
