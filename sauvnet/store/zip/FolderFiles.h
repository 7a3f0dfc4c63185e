#pragma once

#include "store/zip/ListedFile.h"
#include "store/zip/ZipArchive.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace sauvnet {

// What an add takes from a folder: the entries whose names match the pattern, sorted by
// name, split into the files that can go into an archive and those that must stop it.
struct FolderFiles {
    QString folder; // absolute, ending with a slash
    // Each file's path is the folder followed by its name: a dossier may hold 100,000
    // files, so a name is not kept apart.
    QList<ListedFile> files;
    QStringList refused; // names as shown to users; undecodable bytes appear as U+FFFD
    ZipFault fault;      // the folder, or a file of it, could not be read

    QStringView name(const ListedFile& file) const { return QStringView(file.path).sliced(folder.size()); }
};

// pathPattern: a folder followed by a name or wildcard pattern ("/x/Dossier/*.*", or
// "Tampon.dat" in the current folder). The folder is literal: no character of it is a
// pattern or a quote. Sub-folders are not taken; the file at exclude (the archive being
// built) is skipped. Each file is stat'ed as it is listed, so that a change while it is
// read shows.
FolderFiles ListFolderFiles(const QString& pathPattern, const QString& exclude);

} // namespace sauvnet
