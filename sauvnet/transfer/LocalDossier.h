#pragma once

#include <QString>

namespace sauvnet {

// How a remote backup compares with the dossier of the same number on this computer.
// The values are the list's row tags and RemoteDossierIndex.
enum class LocalState { SameTitle = 0, OtherTitle = 1, Absent = 2 };

struct LocalDossier {
    QString title; // the local title, or "Pas de dossier" / "Intitulé non précisé"
    LocalState state = LocalState::Absent;
};

// The folder that holds one folder per dossier: the parent of the current dossier folder.
QString DossierParentFolder(const QString& dossierPath);
// The first field of a title line: up to a comma or the line end, leading blanks skipped,
// a value in double quotes taken whole without its quotes.
QString FirstTitleField(const QString& line);
// What a dossier that is not on this computer shows.
LocalDossier AbsentLocalDossier();
// Looks for <parentFolder>/<number>: a dossier when it holds Dossier.dat, titled by the
// first field of its Intitule.dat.
LocalDossier CheckLocalDossier(const QString& parentFolder, const QString& number, const QString& remoteTitle);

} // namespace sauvnet
