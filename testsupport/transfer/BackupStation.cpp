/*
 * Sets up a backup workstation. The constructor fills the run state for dossier P00123 "DUPONT" in
 * a temporary program folder, bound for AGA28, with the fixture's credentials. The helpers write
 * and read the dossier files, look into the fixture's AGA folder for what arrived, and bundle the
 * state and doubles into WorkflowPorts for a workflow call.
 */
#include "testsupport/transfer/BackupStation.h"

#include "core/Paths.h"

#include <QDir>
#include <QFile>

namespace sauvnet {

BackupStation::BackupStation(const FtpFixture& fixture) : fx(fixture)
{
    state.AppTitle = QStringLiteral("Sauvegarde Bilvaron sur Internet - Version 2.08");
    state.ProgramDir = program.path();
    // DossierPath ends with a separator, while dossierFolder() gives the same folder without one.
    state.DossierPath = program.file(QStringLiteral("P00123")) + QDir::separator();
    state.DossierNum = QStringLiteral("P00123");
    state.DossierTitle = QStringLiteral("DUPONT");
    state.AgaDest = QStringLiteral("AGA28");
    state.ZipKey = QStringLiteral("KEY");
    // Applied last, so the fixture's server, user and password take effect.
    fx.apply(state);
}

QMap<QString, QByteArray> BackupStation::sampleDossier()
{
    QMap<QString, QByteArray> files;
    for (const char* name : {"Dossier.dat", "Comp2024.dat", "Ecri2024.idx", "Comp2023.dat", "Guide.dat", "Immob.idx",
                             "Banque.dat", "CptBloc1.dat", "Param.dat"})
        files.insert(QString::fromLatin1(name), QByteArray(name).repeated(40));
    files.insert(QStringLiteral("Intitule.dat"), "DUPONT\r\n");
    return files;
}

void BackupStation::writeDossier(const QMap<QString, QByteArray>& files) const
{
    // The folder is created first, so writing works on a fresh station; files that cannot be
    // opened are skipped.
    QDir().mkpath(dossierFolder());
    for (auto it = files.begin(); it != files.end(); ++it) {
        QFile f(JoinPath(dossierFolder(), it.key()));
        if (f.open(QIODevice::WriteOnly))
            f.write(it.value());
    }
}

QMap<QString, QByteArray> BackupStation::dossierFiles() const
{
    QMap<QString, QByteArray> files;
    const QDir dir(dossierFolder());
    // Regular files only; subfolders are left out.
    for (const QString& name : dir.entryList(QDir::Files)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            files.insert(name, f.readAll());
    }
    return files;
}

QString BackupStation::dossierFolder() const
{
    return program.file(QStringLiteral("P00123"));
}

QStringList BackupStation::remoteNames() const
{
    return QDir(fx.agaFolder(state.AgaDest)).entryList(QDir::Files);
}

QString BackupStation::remoteArchive() const
{
    // This follows the state: with AGA28, P00123 and DUPONT it gives
    // <home>/BilvaronBAK/AGA28/P00123-DUPONT.zip.
    return fx.agaFolder(state.AgaDest) + QLatin1Char('/') + state.DossierNum + QLatin1Char('-') + state.DossierTitle
           + QStringLiteral(".zip");
}

bool BackupStation::tempZipExists() const
{
    return QFile::exists(program.file(QStringLiteral("Temp.zip")));
}

void BackupStation::resetDoubles()
{
    // Fresh objects clear the recorded calls, the onYield hook and any script entries still
    // pending.
    view = RecordingView();
    prompter = ScriptedPrompter();
}

WorkflowPorts BackupStation::ports()
{
    // Short time-outs keep the failure cases fast; every chunk is painted so that the
    // progress texts can be followed exactly.
    return WorkflowPorts{state, view, prompter, net, clock, FtpTimeouts{3, 3}, TransferProgress::Options{0}};
}

} // namespace sauvnet
