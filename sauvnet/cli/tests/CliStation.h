#pragma once

#include "testsupport/FtpFixture.h"
#include "testsupport/TempDir.h"

#include <QByteArray>
#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace sauvnet {

struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// A program folder for sauvnet-cli (Sauvnet.cfg for an FTP fixture account, optional
// Sauvnet.ini) beside a dossier folder compta/P00123 "DUPONT", and the binary run on it.
struct CliStation {
    explicit CliStation(const QString& kind = QStringLiteral("rw"), const QString& password = QString());

    // The words given, then --programme and the program folder.
    CliResult run(const QStringList& args) const;
    // The words alone.
    static CliResult runBare(const QStringList& args);
    // Any program, without a terminal, in that environment; input is all its standard input.
    static CliResult runProgram(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                                const QByteArray& input = {});

    void writeIni(const QByteArray& text) const;
    // Sauvnet.cfg for the fixture's account on that server (a password "" is the right one).
    void writeServerSettings(const QString& server, const QString& password = QString()) const;
    // Dossier.dat, title, two years, annexes, one other file.
    static QMap<QString, QByteArray> sampleDossier();
    // folder: relative to the program folder.
    void writeDossier(const QMap<QString, QByteArray>& files,
                      const QString& folder = QStringLiteral("compta/P00123")) const;
    QMap<QString, QByteArray> dossierFiles(const QString& folder = QStringLiteral("compta/P00123")) const;
    QString dossierFolder() const { return program.file(QStringLiteral("compta/P00123")); }
    QStringList remoteNames(const QString& aga) const;
    // A file of `size` bytes named `name` in the fixture's AGA folder.
    void putRemote(const QString& aga, const QString& name, qsizetype size) const;

    FtpFixture fx;
    TempDir program;
};

} // namespace sauvnet
