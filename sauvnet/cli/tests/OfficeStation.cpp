/*
 * Gives each test an isolated user account under a temporary root: a separate HOME and config
 * folder, and a PATH holding only two small sh scripts, for systemctl and crontab. The scripts
 * write their calls and the table into files the tests read back. Runs go through
 * CliStation::runProgram with this environment, either of the built sauvnet-cli or of any program
 * or sh command.
 */
#include "cli/tests/OfficeStation.h"

#include <QFile>

namespace sauvnet {

namespace {

// Appends its whole argument list as one line to $FAKE_SYSTEMCTL_LOG, so tests compare the exact
// sequence of calls.
const QByteArray kSystemctl = "#!/bin/sh\nprintf '%s\\n' \"$*\" >> \"$FAKE_SYSTEMCTL_LOG\"\n";
// "-l" prints the table file, or fails with exit 1 when it does not exist; "-" replaces the file
// with standard input; anything else exits 2. PATH is reset inside the script because the
// station's PATH holds only the tools folder, which has no cat or id.
const QByteArray kCrontab = "#!/bin/sh\n"
                            "PATH=/usr/bin:/bin\n"
                            "case \"$1\" in\n"
                            "-l) [ -f \"$FAKE_CRONTAB\" ] || { echo \"no crontab for $(id -un)\" >&2; exit 1; }\n"
                            "    cat \"$FAKE_CRONTAB\" ;;\n"
                            "-) cat > \"$FAKE_CRONTAB\" ;;\n"
                            "*) exit 2 ;;\n"
                            "esac\n";

void writeTool(const TempDir& root, const QString& name, const QByteArray& text)
{
    const QString path = root.write(QStringLiteral("tools/") + name, text);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

// XDG_RUNTIME_DIR is removed so systemd looks absent until runSystemd, and SAUVNET_PROGRAMME is
// removed so no value from the calling environment reaches the runs.
OfficeStation::OfficeStation() : env(QProcessEnvironment::systemEnvironment())
{
    writeTool(root, QStringLiteral("systemctl"), kSystemctl);
    writeTool(root, QStringLiteral("crontab"), kCrontab);
    // Writing an empty .keep file makes the home directory exist.
    root.write(QStringLiteral("home/.keep"), {});
    env.insert(QStringLiteral("HOME"), root.file(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config());
    env.insert(QStringLiteral("PATH"), root.file(QStringLiteral("tools")));
    env.insert(QStringLiteral("FAKE_SYSTEMCTL_LOG"), systemctlCalls());
    env.insert(QStringLiteral("FAKE_CRONTAB"), crontab());
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.remove(QStringLiteral("SAUVNET_PROGRAMME"));
}

void OfficeStation::runSystemd() const
{
    root.write(QStringLiteral("runtime/systemd/private"), {});
    // env is mutable, which lets this const method add the runtime directory for later runs.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.file(QStringLiteral("runtime")));
}

void OfficeStation::withoutCrontab() const
{
    QFile::remove(root.file(QStringLiteral("tools/crontab")));
}

CliResult OfficeStation::run(const QStringList& args, const QByteArray& input) const
{
    return CliStation::runProgram(QStringLiteral(SAUVNET_CLI_PATH), args, env, input);
}

CliResult OfficeStation::runProgram(const QString& program, const QStringList& args) const
{
    return CliStation::runProgram(program, args, env);
}

CliResult OfficeStation::install(const QString& dir, const QStringList& more, const CliStation* st) const
{
    // The password goes on the first line of standard input and "KEY" on the second, matching the
    // "-" given for both options.
    const QStringList account =
        st ? QStringList{st->fx.server, st->fx.user, st->fx.password}
           : QStringList{QStringLiteral("ftp.example.org:2121"), QStringLiteral("compta"), QStringLiteral("s3cret")};
    return run(QStringList{QStringLiteral("installer"), dir, QStringLiteral("--server"), account[0],
                           QStringLiteral("--user"), account[1], QStringLiteral("--password"), QStringLiteral("-"),
                           QStringLiteral("--zipkey"), QStringLiteral("-")}
                   + more,
               (account[2] + QStringLiteral("\nKEY\n")).toUtf8());
}

QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace sauvnet
