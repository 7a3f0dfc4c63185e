#pragma once

#include <QString>

namespace sauvnet {

// The name of the accounting entries file, in the program folder and inside its archive.
inline const QString kTamponName = QStringLiteral("Tampon.dat");

// The files a program keeps in its own folder, beside the executables; the windows, the
// command line and the launcher share them.
struct ProgramFiles {
    QString dir; // no trailing separator

    QString settings() const;       // Sauvnet.ini
    QString serverSettings() const; // Sauvnet.cfg, enciphered
    QString workArchive() const;    // Temp.zip, the archive being sent or received
    QString tampon() const;         // Tampon.dat
    QString restoreJournal() const; // the journal of a restore placing its files
};

} // namespace sauvnet
