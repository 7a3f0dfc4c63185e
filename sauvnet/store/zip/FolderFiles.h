#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace sauvnet {

// What an add takes from a folder: the entries whose names match the pattern, sorted by
// name, split into the files that can go into an archive and those that must stop it.
struct FolderFiles {
    struct File {
        QString name;
        QString path;
    };
    QList<File> files;
    QStringList refused; // names as shown to users; undecodable bytes appear as U+FFFD
};

// pathPattern: a folder followed by a name or wildcard pattern ("/x/Dossier/*.*", or
// "Tampon.dat" in the current folder). The folder is literal: no character of it is a
// pattern or a quote. Sub-folders are not taken; the file at exclude (the archive being
// built) is skipped.
FolderFiles ListFolderFiles(const QString& pathPattern, const QString& exclude);

} // namespace sauvnet
