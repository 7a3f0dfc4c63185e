// Ctrl+C (SIGINT) or SIGTERM during a transfer: the command stops as a cancel does, with
// exit status 130, the previous backup untouched and nothing left behind.
#include "cli/tests/CliStation.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {

// True once the CLI has begun writing its temporary upload file beside the backup, matched by
// "~P00123-DUPONT.zip.*.envoi"; QDir::Hidden keeps such a file listed whatever the platform counts
// as hidden.
bool uploadStarted(const QString& folder)
{
    return !QDir(folder)
                .entryList({QStringLiteral("~P00123-DUPONT.zip.*.envoi")}, QDir::Files | QDir::Hidden)
                .isEmpty();
}

} // namespace

TEST(CliInterrupt, SignalDuringAnUploadStopsItAndKeepsThePreviousBackup)
{
    // Each signal gets its own fresh station, so one run's leftovers cannot affect the next.
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const CliStation s(QStringLiteral("slow")); // 16 KB/s: the upload lasts seconds
        auto files = CliStation::sampleDossier();
        // 160 KB of random bytes, which compression cannot shrink, so at 16 KB/s the upload takes
        // about 160 / 16 = 10 s, leaving time to send the signal mid-transfer.
        QByteArray noise(160 * 1024, Qt::Uninitialized);
        for (char& c : noise)
            c = char(QRandomGenerator::global()->bounded(256));
        files.insert(QStringLiteral("Comp2025.dat"), noise);
        s.writeDossier(files);
        const QString folder = s.fx.agaFolder(QStringLiteral("AGA28"));
        // A file already under the final name stands for the previous backup that the interrupted
        // upload must leave intact.
        QFile previous(folder + QStringLiteral("/P00123-DUPONT.zip"));
        ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
        previous.write("previous backup");
        previous.close();

        QProcess cli;
        cli.setProgram(QStringLiteral(SAUVNET_CLI_PATH));
        cli.setArguments({"sauvegarder", "--dossier", s.dossierFolder(), "--numero", "P00123", "--intitule", "DUPONT",
                          "--aga", "AGA28", "--programme", s.program.path()});
        // Standard input is the null device, so the CLI never waits on a prompt.
        cli.setStandardInputFile(QProcess::nullDevice());
        cli.start();
        ASSERT_TRUE(cli.waitForStarted(10000));
        // Polls every 20 ms for up to 20 s for the temporary upload file, stopping early if the
        // process has already exited.
        const QDeadlineTimer started(20000);
        while (!uploadStarted(folder) && !started.hasExpired() && cli.state() == QProcess::Running)
            QThread::msleep(20);
        ASSERT_TRUE(uploadStarted(folder)) << "the upload never began: " << cli.readAllStandardError().toStdString();
        ::kill(pid_t(cli.processId()), signal);
        ASSERT_TRUE(cli.waitForFinished(10000)) << "the command did not stop";

        EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
        // Both signals must yield exit code 130 with NormalExit, so the CLI catches the signal and
        // ends on its own rather than being killed by it.
        EXPECT_EQ(cli.exitCode(), 130);
        EXPECT_TRUE(QString::fromUtf8(cli.readAllStandardError()).contains(QStringLiteral("Transfert annulé.")));
        // Only the previous backup remains in the folder: the temporary upload file has been
        // removed.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"P00123-DUPONT.zip"});
        ASSERT_TRUE(previous.open(QIODevice::ReadOnly));
        EXPECT_EQ(previous.readAll(), QByteArray("previous backup"));
        previous.close();
        // The local staging archive Temp.zip is gone as well.
        EXPECT_FALSE(QFile::exists(s.program.file(QStringLiteral("Temp.zip"))));
    }
}

} // namespace sauvnet
