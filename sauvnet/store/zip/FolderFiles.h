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
    struct File {
        QString name;
        ListedFile listed; // its path, and what it was when listed
    };
    QList<File> files;
    QStringList refused; // names as shown to users; undecodable bytes appear as U+FFFD
    ZipFault fault;      // the folder, or a file of it, could not be read
};

// pathPattern: a folder followed by a name or wildcard pattern ("/x/Dossier/*.*", or
// "Tampon.dat" in the current folder). The folder is literal: no character of it is a
// pattern or a quote. Sub-folders are not taken; the file at exclude (the archive being
// built) is skipped. Each file is stat'ed as it is listed, so that a change while it is
// read shows.
FolderFiles ListFolderFiles(const QString& pathPattern, const QString& exclude);

} // namespace sauvnet
