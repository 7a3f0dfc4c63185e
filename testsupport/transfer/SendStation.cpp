/*
 * Builds a send-mode workstation on top of the backup workstation, with its own titles, and gives
 * tests helpers to make incompressible Tampon data, write it to the program folder, find the
 * dossier's archive on the fixture and read an archive back into memory.
 */
#include "testsupport/transfer/SendStation.h"

#include "store/zip/ZipArchive.h"

#include <QDir>
#include <QRandomGenerator>

namespace sauvnet {

SendStation::SendStation(const FtpFixture& fixture) : BackupStation(fixture)
{
    state.AppTitle = QStringLiteral("Envoi Bilvaron sur Internet - Version 2.08");
    state.DossierTitle = QStringLiteral("DUPONT SA");
}

QByteArray SendStation::tamponBytes(int size)
{
    // Seeding with the size makes the output reproducible: the same size always yields the same
    // bytes on every run.
    QRandomGenerator random(size);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

void SendStation::writeTampon(const QByteArray& bytes) const
{
    program.write(QStringLiteral("Tampon.dat"), bytes);
}

QString SendStation::tamponArchive() const
{
    // For example, with DossierNum N the path is the fixture's folder for AgaDest, then "/N-DUPONT
    // SA-tp.zip".
    return fx.agaFolder(state.AgaDest) + QLatin1Char('/') + state.DossierNum + QLatin1Char('-') + state.DossierTitle
           + QStringLiteral("-tp.zip");
}

QMap<QString, QByteArray> SendStation::openArchive(const QString& path) const
{
    QMap<QString, QByteArray> members;
    const TempDir out;
    // Any status other than Ok, whatever its cause, yields the empty map.
    if (ZipExtract(path, state.zipPassword(), QStringLiteral("*"), out.path()) != ZipStatus::Ok)
        return members;
    // QDir::Files lists only plain files directly in the folder, so members inside subfolders are
    // left out.
    for (const QString& name : QDir(out.path()).entryList(QDir::Files))
        members.insert(name, out.read(name));
    return members;
}

} // namespace sauvnet
