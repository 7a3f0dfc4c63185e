/*
 * Test helper that prepares a program folder for sauvnet-cli against an FTP fixture account and
 * runs the CLI binary on it, collecting its exit code and output. The constructor takes a fixture
 * account keyed by the running test's name, then writes Sauvnet.cfg and the sample dossier. Tests
 * may rewrite the settings, the dossier or the remote files before calling run, which appends
 * --programme and the folder and hands over to runProgram to start the process. Local dossier and
 * remote folders are read back as name-to-contents maps or name lists.
 */
#include "cli/tests/CliStation.h"

#include "core/ServerSettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {

// Sauvnet.cfg holds at most 30 characters per field: the account is named by a digest
// of the running test's name instead of the name itself.
QString shortTag()
{
    // Must be called while a test is running, since the test info is dereferenced.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QByteArray name = QByteArray(info->test_suite_name()) + '.' + info->name();
    // "cli" plus the first 10 hex digits of the SHA-1 gives 13 characters, within the 30-character
    // field and distinct for each test name in practice.
    const QByteArray digest = QCryptographicHash::hash(name, QCryptographicHash::Sha1).toHex().left(10);
    return QStringLiteral("cli") + QString::fromLatin1(digest);
}

QMap<QString, QByteArray> filesOf(const QString& folder)
{
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    // Only plain files are read, not subfolders; a file that fails to open is left out of the map.
    for (const QString& name : dir.entryList(QDir::Files)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            files.insert(name, f.readAll());
    }
    return files;
}

} // namespace

CliStation::CliStation(const QString& kind, const QString& password) : fx(FtpFixture::forTest(kind, shortTag()))
{
    // An empty password means the fixture's real one, so a test can still pass a wrong password
    // explicitly.
    writeServerSettings(fx.server, password.isEmpty() ? fx.password : password);
    writeDossier(sampleDossier());
}

void CliStation::writeServerSettings(const QString& server, const QString& password) const
{
    // The encoding may fail; that is recorded as a test failure, and then no Sauvnet.cfg is
    // written.
    const auto cfg =
        EncodeServerSettings({server, fx.user, password.isEmpty() ? fx.password : password, QStringLiteral("KEY")});
    EXPECT_TRUE(cfg.has_value());
    if (cfg)
        program.write(QStringLiteral("Sauvnet.cfg"), *cfg);
}

CliResult CliStation::run(const QStringList& args) const
{
    // --programme and the folder always come after the given words.
    return runBare(args + QStringList{QStringLiteral("--programme"), program.path()});
}

CliResult CliStation::runBare(const QStringList& args)
{
    return runProgram(QStringLiteral(SAUVNET_CLI_PATH), args, QProcessEnvironment::systemEnvironment());
}

CliResult CliStation::runProgram(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                                 const QByteArray& input)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    process.setProcessEnvironment(env);
    process.start();
    // All input is written and the write channel closed, so the child sees end of input instead of
    // waiting on it.
    process.write(input);
    process.closeWriteChannel();
    CliResult result;
    // After 60 s the process is killed, and the default result (exit code -1, empty outputs) is
    // returned alongside the recorded failure.
    if (!process.waitForFinished(60000)) {
        ADD_FAILURE() << program.toStdString() << " did not end: " << args.join(u' ').toStdString();
        process.kill();
        process.waitForFinished();
        return result;
    }
    // A crash maps to -1, so it cannot pass for a real exit status.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

void CliStation::writeIni(const QByteArray& text) const
{
    program.write(QStringLiteral("Sauvnet.ini"), text);
}

QMap<QString, QByteArray> CliStation::sampleDossier()
{
    QMap<QString, QByteArray> files;
    for (const char* name :
         {"Dossier.dat", "Comp2024.dat", "Ecri2024.idx", "Comp2023.dat", "Guide.dat", "Banque.dat", "Param.dat"})
        files.insert(QString::fromLatin1(name), QByteArray(name).repeated(40));
    files.insert(QStringLiteral("Intitule.dat"), "DUPONT\r\n");
    return files;
}

void CliStation::writeDossier(const QMap<QString, QByteArray>& files, const QString& folder) const
{
    for (auto it = files.begin(); it != files.end(); ++it)
        program.write(folder + u'/' + it.key(), it.value());
}

QMap<QString, QByteArray> CliStation::dossierFiles(const QString& folder) const
{
    return filesOf(program.file(folder));
}

QStringList CliStation::remoteNames(const QString& aga) const
{
    // Reads the fixture's folder directly on disk, not through FTP.
    return QDir(fx.agaFolder(aga)).entryList(QDir::Files);
}

void CliStation::putRemote(const QString& aga, const QString& name, qsizetype size) const
{
    QFile f(fx.agaFolder(aga) + u'/' + name);
    if (f.open(QIODevice::WriteOnly))
        f.write(QByteArray(size, 'x'));
}

} // namespace sauvnet
