// sauvnet-cli planifier: the runs it schedules, listed and removed, and a scheduled run
// carried out as cron would start it.
#include "cli/tests/CronModel.h"
#include "cli/tests/OfficeStation.h"
#include "core/ProgramLock.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {

// Arguments for a daily backup schedule. The title holds a "%", which cron would otherwise treat
// as the end of the command.
QStringList scheduleArgs(const QString& dossier, const QStringList& more)
{
    return QStringList{QStringLiteral("planifier"),   QStringLiteral("--dossier"), dossier,
                       QStringLiteral("--numero"),    QStringLiteral("P00123"),    QStringLiteral("--intitule"),
                       QStringLiteral("DUPONT 100%"), QStringLiteral("--aga"),     QStringLiteral("AGA28")}
           + more;
}

QStringList officeArgs(const OfficeStation& s)
{
    return {QStringLiteral("--programme"), s.office()};
}

// The command of the crontab line of the job, as cron hands it to sh.
QString cronJobCommand(const OfficeStation& s, const QString& name)
{
    // The job's line ends in ":" followed by its name. Fields 0 to 4 are the schedule, so the
    // command starts at the sixth space-separated field and then goes through cron's "%" rule.
    for (const QString& line : ReadText(s.crontab()).split(u'\n'))
        if (line.endsWith(QStringLiteral(":") + name))
            return CronCommand(line.section(u' ', 5));
    ADD_FAILURE() << "no crontab line for " << name.toStdString();
    return {};
}

// The dossier, in a folder whose name needs quoting everywhere.
QString awkwardDossier(const OfficeStation& s)
{
    const QString dossier = s.root.file(QStringLiteral("compta/L'Été 100% $HOME/P00123"));
    const QMap<QString, QByteArray> files = CliStation::sampleDossier();
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        s.root.write(QStringLiteral("compta/L'Été 100% $HOME/P00123/") + it.key(), it.value());
    return dossier;
}

} // namespace

TEST(Planifier, SystemdTimerIsWrittenEnabledListedAndRemoved)
{
    const OfficeStation s;
    // runSystemd is called after installing, so from then on systemctl seems usable and systemd is
    // chosen over cron.
    ASSERT_EQ(s.install(s.office()).exitCode, 0);
    s.runSystemd();
    const QString name = QStringLiteral("sauvnet-verification-P00123");
    CliResult r =
        s.run(QStringList{QStringLiteral("planifier"), QStringLiteral("--verifier"), QStringLiteral("--numero"),
                          QStringLiteral("P00123"), QStringLiteral("--intitule"), QStringLiteral("DUPONT 100%"),
                          QStringLiteral("--aga"), QStringLiteral("AGA28"), QStringLiteral("--heure"),
                          QStringLiteral("7:00"), QStringLiteral("--jour"), QStringLiteral("lundi")}
              + officeArgs(s));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Planifié avec systemd : %1, chaque lundi à 07:00.\n").arg(name)))
        << r.out.toStdString();
    // ExecStart runs the launcher through /bin/sh -c 'exec "$0" "$@"'. "$$" keeps systemd from
    // expanding the "$", and each "%" is doubled, including those in the office path.
    EXPECT_TRUE(ReadText(s.unitDir() + u'/' + name + QStringLiteral(".service"))
                    .contains(QStringLiteral("\nExecStart=\"/bin/sh\" \"-c\" \"exec \\\"$$0\\\" \\\"$$@\\\"\" "
                                             "\"%1/sauvnet-cli\" \"verifier\" \"--numero\" \"P00123\" "
                                             "\"--intitule\" \"DUPONT 100%%\" \"--aga\" \"AGA28\"\n")
                                  .arg(QString(s.office()).replace(u'%', QStringLiteral("%%")))));
    EXPECT_TRUE(ReadText(s.unitDir() + u'/' + name + QStringLiteral(".timer"))
                    .contains(QStringLiteral("\nOnCalendar=Mon *-*-* 07:00:00\nPersistent=true\n")));
    // The order matters: the manager reloads the new units before the timer is enabled and
    // restarted.
    EXPECT_EQ(ReadText(s.systemctlCalls()),
              QStringLiteral("--user daemon-reload\n--user enable %1.timer\n--user restart %1.timer\n").arg(name));
    // With systemd available, no crontab is written.
    EXPECT_FALSE(QFileInfo::exists(s.crontab()));

    r = s.run({QStringLiteral("planifier"), QStringLiteral("--liste")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, name + QStringLiteral("\tsystemd\tchaque lundi à 07:00\n"));

    // The log is cleared so that only the removal calls are compared.
    QFile::remove(s.systemctlCalls());
    r = s.run({QStringLiteral("planifier"), QStringLiteral("--retirer"), name});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(QDir(s.unitDir()).entryList(QDir::Files), QStringList());
    EXPECT_EQ(ReadText(s.systemctlCalls()),
              QStringLiteral("--user disable --now %1.timer\n--user daemon-reload\n").arg(name));
    // A second removal of the same name fails with exit 1, since nothing by that name remains.
    r = s.run({QStringLiteral("planifier"), QStringLiteral("--retirer"), name});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Aucune planification nommée ") + name)) << r.err.toStdString();
}

TEST(Planifier, CrontabLineKeepsTheUsersLinesAndIsReplacedListedAndRemoved)
{
    const OfficeStation s;
    ASSERT_EQ(s.install(s.office()).exitCode, 0);
    const QString dossier = awkwardDossier(s);
    // The user's own line ends in "# sauvnet" without the marker's colon and name, so it must
    // never be taken for a scheduled job.
    const QByteArray mine = "MAILTO=compta@example.fr\n15 3 * * * /usr/local/bin/autre 50\\% # sauvnet\n";
    s.root.write(QStringLiteral("crontab"), mine);
    // Scheduling twice must replace the job's line, not add a second one.
    for (const char* hour : {"23:30", "22:05"}) {
        const CliResult r =
            s.run(scheduleArgs(dossier, {QStringLiteral("--heure"), QString::fromLatin1(hour)}) + officeArgs(s));
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    const QStringList lines = ReadText(s.crontab()).split(u'\n');
    // Four parts: the two user lines, one job line, and the empty part after the final line end.
    ASSERT_EQ(lines.size(), 4) << ReadText(s.crontab()).toStdString();
    EXPECT_EQ(lines.mid(0, 2).join(u'\n') + u'\n', QString::fromUtf8(mine));
    // The hour 22:05 becomes minute 5 and hour 22, with no zero padding.
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("5 22 * * * '"))) << lines[2].toStdString();

    CliResult r = s.run({QStringLiteral("planifier"), QStringLiteral("--liste")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("sauvnet-sauvegarde-P00123\tcron\tchaque jour à 22:05\n"));
    r = s.run({QStringLiteral("planifier"), QStringLiteral("--retirer"), QStringLiteral("sauvnet-sauvegarde-P00123")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Removing the job restores the user's table byte for byte.
    EXPECT_EQ(s.root.read(QStringLiteral("crontab")), mine);
}

TEST(Planifier, TheScheduledBackupRunsAndAFailedOneSaysWhyInTheLog)
{
    const CliStation st;
    const OfficeStation s;
    // The station installs with the account of the CliStation's server, so the scheduled backup
    // can really upload.
    ASSERT_EQ(s.install(s.office(), {}, &st).exitCode, 0);
    const QString dossier = awkwardDossier(s);
    ASSERT_EQ(
        s.run(scheduleArgs(dossier, {QStringLiteral("--heure"), QStringLiteral("23:30")}) + officeArgs(s)).exitCode, 0);
    const QString command = cronJobCommand(s, QStringLiteral("sauvnet-sauvegarde-P00123"));

    CliResult r = s.runShell(command);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out + r.err, QString()); // the line drops the report of a success
    EXPECT_EQ(st.remoteNames(QStringLiteral("AGA28")), QStringList{QStringLiteral("P00123-DUPONT 100%.zip")});
    const QString log = s.office() + QStringLiteral("/Sauvnet.log");
    EXPECT_TRUE(ReadText(log).contains(QStringLiteral("fin : réussite"))) << ReadText(log).toStdString();

    {
        // Holding the lock the program takes for "Sauvnet" makes the scheduled run find a run
        // already going. The lock is released at the end of the block, before the checks.
        const ProgramLock window(s.office(), QStringLiteral("Sauvnet"));
        ASSERT_TRUE(window.taken());
        r = s.runShell(command);
    }
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(kAlreadyRunningText)) << r.err.toStdString();
    EXPECT_TRUE(ReadText(log).contains(QStringLiteral("sauvegarder ; refusée : ") + kAlreadyRunningText))
        << ReadText(log).toStdString();

    // Reinstalling without st writes the default account, so the next run cannot reach the
    // CliStation server and must fail.
    ASSERT_EQ(s.install(s.office(), {QStringLiteral("--remplacer")}).exitCode, 0); // another server
    r = s.runShell(command);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(r.err.isEmpty());
    // The log must end with the failure line, showing the run wrote its outcome last.
    EXPECT_TRUE(ReadText(log).endsWith(QStringLiteral("fin : échec\n"))) << ReadText(log).toStdString();
}

TEST(Planifier, RefusalsAndUsageErrors)
{
    const OfficeStation s;
    ASSERT_EQ(s.install(s.office()).exitCode, 0);
    const QString dossier = awkwardDossier(s);
    const QStringList at = {QStringLiteral("--heure"), QStringLiteral("23:30")};
    // Every run it starts would stop at once, with nobody to read why.
    s.root.write(QStringLiteral("abime/Sauvnet.cfg"), QByteArray(131, 'x'));
    // A 131-byte Sauvnet.cfg is too short for settings, so scheduling against this folder must be
    // refused.
    const QStringList damaged = {QStringLiteral("--programme"), s.root.file(QStringLiteral("abime"))};
    const struct {
        const char* name;
        QStringList args;
        int exitCode;
        const char* said;
    } cases[] = {
        {"no hour", scheduleArgs(dossier, {}), 2, "option manquante : --heure"},
        {"bad hour", scheduleArgs(dossier, {QStringLiteral("--heure"), QStringLiteral("24:00")}), 2, "heure invalide"},
        {"bad day", scheduleArgs(dossier, at + QStringList{QStringLiteral("--jour"), QStringLiteral("monday")}), 2,
         "jour inconnu"},
        {"line break in the folder",
         {QStringLiteral("planifier"), QStringLiteral("--dossier"), dossier + QStringLiteral("\nx"),
          QStringLiteral("--numero"), QStringLiteral("P1"), QStringLiteral("--intitule"), QStringLiteral("A"),
          QStringLiteral("--heure"), QStringLiteral("1:00")},
         2,
         "caractère de contrôle (saut de ligne, tabulation...) dans la valeur de --dossier"},
        {"line break in the title",
         {QStringLiteral("planifier"), QStringLiteral("--dossier"), dossier, QStringLiteral("--numero"),
          QStringLiteral("P1"), QStringLiteral("--intitule"), QStringLiteral("A\nB"), QStringLiteral("--heure"),
          QStringLiteral("1:00")},
         2,
         "L'intitulé du dossier « A\uFFFDB » ne peut pas servir de nom sur Internet"},
        {"list with a dossier",
         {QStringLiteral("planifier"), QStringLiteral("--liste"), QStringLiteral("--numero"), QStringLiteral("P1")},
         2,
         "--liste ne se combine pas avec --numero"},
        {"name outside ours",
         {QStringLiteral("planifier"), QStringLiteral("--retirer"), QStringLiteral("../x")},
         2,
         "nom de planification invalide"},
        {"unknown manager", scheduleArgs(dossier, at + QStringList{QStringLiteral("--avec"), QStringLiteral("at")}), 2,
         "gestionnaire inconnu"},
        {"no office folder", scheduleArgs(dossier, at + QStringList{QStringLiteral("--programme"), s.root.path()}), 1,
         "n'a pas de Sauvnet.cfg"},
        {"damaged settings", scheduleArgs(dossier, at + damaged), 1,
         "Le fichier Sauvnet.cfg est endommagé : il ne fait que 131 octets"},
        {"missing dossier", scheduleArgs(dossier + QStringLiteral("-x"), at + officeArgs(s)), 1, "Dossier introuvable"},
    };
    // Every case must fail before writing anything: after the loop there is neither a crontab nor
    // a unit folder.
    for (const auto& c : cases) {
        const CliResult r = s.run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.said))) << c.name << ": " << r.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(s.crontab()));
    EXPECT_FALSE(QFileInfo::exists(s.unitDir()));

    // With no systemd and the crontab tool removed, no manager is left, so scheduling fails with
    // exit 1.
    s.withoutCrontab();
    const CliResult r = s.run(scheduleArgs(dossier, at + officeArgs(s)));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("crontab est introuvable"))) << r.err.toStdString();
}

} // namespace sauvnet
