#pragma once

#include "cli/tests/CliStation.h"
#include "testsupport/TempDir.h"

#include <QProcessEnvironment>

namespace sauvnet {

// A user account for installer and planifier: its own HOME and XDG_CONFIG_HOME, a PATH
// that holds only stand-ins for systemctl (which records its calls) and crontab (which
// keeps the table in a file), and no running systemd unless told.
struct OfficeStation {
    OfficeStation();

    CliResult run(const QStringList& args, const QByteArray& input = {}) const;
    // A program or a sh command line run as the scheduler would: no terminal.
    CliResult runProgram(const QString& program, const QStringList& args) const;
    CliResult runShell(const QString& commandLine) const
    {
        return runProgram(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), commandLine});
    }

    // installer DIR for the fixture account of st (or any settings when st is null), the
    // password and the key given on standard input.
    CliResult install(const QString& dir, const QStringList& more = {}, const CliStation* st = nullptr) const;

    void runSystemd() const; // its private socket where systemctl would find it
    void withoutCrontab() const;

    QString config() const { return root.file(QStringLiteral("config")); }
    QString unitDir() const { return config() + QStringLiteral("/systemd/user"); }
    QString crontab() const { return root.file(QStringLiteral("crontab")); }
    QString systemctlCalls() const { return root.file(QStringLiteral("systemctl.log")); }
    QString office() const { return root.file(QStringLiteral("Bureau d'Été 100%/Bilvaron")); }

    TempDir root;
    mutable QProcessEnvironment env;
};

QString ReadText(const QString& path);

} // namespace sauvnet
