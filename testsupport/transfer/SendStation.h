#pragma once

#include "testsupport/transfer/BackupStation.h"

#include <QByteArray>

namespace sauvnet {

// A member's workstation for the Tampon send: the backup workstation's program folder,
// state and doubles, with the send mode's title, a title with a blank, and Tampon.dat
// in the program folder once written.
struct SendStation : BackupStation {
    explicit SendStation(const FtpFixture& fx);

    // Bytes that do not shrink when zipped, so that the archive is about as long.
    static QByteArray tamponBytes(int size);
    void writeTampon(const QByteArray& bytes) const;
    // Local path, on the fixture, of this dossier's Tampon archive.
    QString tamponArchive() const;
    // The archive's members after extraction with the dossier's password; empty when it
    // does not open.
    QMap<QString, QByteArray> openArchive(const QString& path) const;
};

} // namespace sauvnet
