// The units and crontab lines that start a scheduled run.
#include "cli/CrontabText.h"
#include "cli/SystemdUnits.h"
#include "testsupport/TempDir.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {

// The title holds double quotes, "&" and "%", and the dossier holds an apostrophe and "%", so
// every quoting layer is exercised.
ScheduleRequest backupRequest(const QString& programDir = QStringLiteral("/srv/Bilvaron"))
{
    ScheduleRequest request;
    request.programDir = programDir;
    request.dossier = QStringLiteral("/compta/L'Été 100%/P00123");
    request.numero = QStringLiteral("P00123");
    request.intitule = QStringLiteral("DUPONT \"& fils\" 100%");
    request.aga = QStringLiteral("AGA28");
    request.time = {23, 30, 0};
    return request;
}

ScheduledJob otherJob(const QString& programDir = QStringLiteral("/srv/Bilvaron"))
{
    ScheduleRequest request = backupRequest(programDir);
    request.numero = QStringLiteral("P00777");
    request.verify = true;
    request.aga.clear();
    // The third field picks the day: 0 means every day and 1 means Monday, as the crontab line "0
    // 6 * * 1" and the listing "chaque lundi" show.
    request.time = {6, 0, 1};
    return MakeScheduledJob(request);
}

} // namespace

TEST(ScheduleTextTest, JobNamesItsRunAndCommand)
{
    ScheduleRequest odd = backupRequest();
    // In the job name, the space, the slash and the "é" each become "_", giving "P_0_0_", while
    // the command keeps the number as given.
    odd.numero = QStringLiteral("P 0/0é");
    const struct {
        ScheduleRequest request;
        const char* name;
        QStringList command;
    } cases[] = {
        {backupRequest(),
         "sauvnet-sauvegarde-P00123",
         {"/srv/Bilvaron/sauvnet-cli", "sauvegarder", "--dossier", "/compta/L'Été 100%/P00123", "--numero", "P00123",
          "--intitule", "DUPONT \"& fils\" 100%", "--aga", "AGA28"}},
        {odd,
         "sauvnet-sauvegarde-P_0_0_",
         {"/srv/Bilvaron/sauvnet-cli", "sauvegarder", "--dossier", "/compta/L'Été 100%/P00123", "--numero", "P 0/0é",
          "--intitule", "DUPONT \"& fils\" 100%", "--aga", "AGA28"}},
        {[] {
             ScheduleRequest r = backupRequest();
             r.verify = true;
             r.aga.clear();
             return r;
         }(),
         "sauvnet-verification-P00123",
         {"/srv/Bilvaron/sauvnet-cli", "verifier", "--numero", "P00123", "--intitule", "DUPONT \"& fils\" 100%"}},
    };
    // A verification job leaves out --dossier and --aga. Every name produced must pass
    // IsScheduleName, the check that --retirer applies.
    for (const auto& c : cases) {
        const ScheduledJob job = MakeScheduledJob(c.request);
        EXPECT_EQ(job.name, QString::fromUtf8(c.name));
        EXPECT_TRUE(IsScheduleName(job.name));
        EXPECT_EQ(job.command, c.command);
    }
}

TEST(ScheduleTextTest, UnitsQuoteTheCommandAndEscapeSpecifiers)
{
    const ScheduledJob job = MakeScheduledJob(backupRequest());
    // Inside ExecStart each argument is double-quoted and its inner quotes get a backslash. A "%"
    // becomes "%%" both there and in Description.
    EXPECT_EQ(
        SystemdServiceText(job),
        QStringLiteral("[Unit]\nDescription=Sauvnet : sauvegarde du dossier P00123 « DUPONT \"& fils\" 100%% »\n\n"
                       "[Service]\nType=oneshot\nExecStart=\"/srv/Bilvaron/sauvnet-cli\" \"sauvegarder\" "
                       "\"--dossier\" \"/compta/L'Été 100%%/P00123\" \"--numero\" \"P00123\" \"--intitule\" "
                       "\"DUPONT \\\"& fils\\\" 100%%\" \"--aga\" \"AGA28\"\n"));
    EXPECT_EQ(
        SystemdTimerText(job),
        QStringLiteral("[Unit]\nDescription=Sauvnet : sauvegarde du dossier P00123 « DUPONT \"& fils\" 100%% »\n\n"
                       "[Timer]\nOnCalendar=*-*-* 23:30:00\nPersistent=true\n\n[Install]\nWantedBy=timers.target\n"));
    // The schedule read back from the timer text must equal the request's time, with its day of 1.
    EXPECT_EQ(TimerScheduleTime(SystemdTimerText(otherJob())), (ScheduleTime{6, 0, 1}));
}

// systemd's own reading of the units, where it can be run without a running manager.
TEST(ScheduleTextTest, SystemdAcceptsTheUnits)
{
    const QString analyze = QStandardPaths::findExecutable(QStringLiteral("systemd-analyze"));
    if (analyze.isEmpty())
        GTEST_SKIP() << "systemd-analyze is not installed";
    const TempDir dir;
    const QString programDir = dir.file(QStringLiteral("Bureau d'Été 100% $HOME"));
    // The launcher path exists as an executable file, so the units' ExecStart points at a real
    // program when systemd-analyze checks them.
    const QString cli = dir.write(QStringLiteral("Bureau d'Été 100% $HOME/sauvnet-cli"), "#!/bin/sh\n");
    QFile::setPermissions(cli, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QStringList units;
    for (const ScheduledJob& job : {MakeScheduledJob(backupRequest(programDir)), otherJob(programDir)}) {
        units << dir.write(job.name + QStringLiteral(".service"), SystemdServiceText(job).toUtf8())
              << dir.write(job.name + QStringLiteral(".timer"), SystemdTimerText(job).toUtf8());
    }
    QProcess verify;
    verify.setProcessChannelMode(QProcess::MergedChannels);
    verify.start(analyze, QStringList{QStringLiteral("verify")} + units);
    ASSERT_TRUE(verify.waitForFinished(60000)) << "systemd-analyze did not end";
    const QString said = QString::fromUtf8(verify.readAll());
    EXPECT_EQ(verify.exitCode(), 0) << said.toStdString();
    // Any message naming the temporary folder would be a complaint about one of these units.
    EXPECT_FALSE(said.contains(dir.path())) << said.toStdString(); // no complaint about a line of ours
}

TEST(ScheduleTextTest, CrontabLineIsMarkedAndDropsOutput)
{
    // Each argument is single-quoted, "%" becomes "\%", standard output goes to /dev/null, and a
    // trailing marker comment carries the job's name.
    EXPECT_EQ(CrontabLine(otherJob()),
              QStringLiteral("0 6 * * 1 '/srv/Bilvaron/sauvnet-cli' 'verifier' '--numero' 'P00777' '--intitule' "
                             "'DUPONT \"& fils\" 100\\%' >/dev/null # sauvnet-planifier:sauvnet-verification-P00777"));
}

TEST(ScheduleTextTest, CrontabEditsTouchOnlyTheJobsLine)
{
    const ScheduledJob job = MakeScheduledJob(backupRequest());
    const QString line = CrontabLine(job);
    const QString other = CrontabLine(otherJob());
    const QString mine =
        QStringLiteral("MAILTO=compta@example.fr\n# mes sauvegardes\n0 1 * * * /usr/bin/true # sauvnet\n");
    const struct {
        const char* name;
        QString table;
        QString with;
        QString without;
    } cases[] = {
        {"empty", QString(), line + u'\n', QString()},
        {"user's lines", mine, mine + line + u'\n', mine},
        {"no final line end", mine.chopped(1), mine + line + u'\n', mine.chopped(1)},
        {"older line replaced",
         mine + QStringLiteral("1 2 * * * old # sauvnet-planifier:sauvnet-sauvegarde-P00123\n") + other + u'\n',
         mine + line + u'\n' + other + u'\n', mine + other + u'\n'},
        {"another job only", other + u'\n', other + u'\n' + line + u'\n', other + u'\n'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CrontabWith(c.table, job), c.with) << c.name;
        EXPECT_EQ(CrontabWithout(c.table, job.name), c.without) << c.name;
    }
}

TEST(ScheduleTextTest, CrontabListsMarkedLinesOnly)
{
    // The listing takes only lines that carry the marker, in table order. A marked line it did not
    // write, sauvnet-main, is still listed, with its raw five schedule fields as the time.
    const QString table = QStringLiteral("MAILTO=x\n") + CrontabLine(MakeScheduledJob(backupRequest())) + u'\n'
                          + QStringLiteral("0 1 * * * /usr/bin/true\n*/5 * * * * x # sauvnet-planifier:sauvnet-main\n")
                          + CrontabLine(otherJob()) + u'\n';
    const QList<ListedSchedule> listed = CrontabSchedules(table);
    ASSERT_EQ(listed.size(), 3);
    const QStringList rows = {listed[0].name + u' ' + listed[0].when, listed[1].name + u' ' + listed[1].when,
                              listed[2].name + u' ' + listed[2].when};
    EXPECT_EQ(rows, (QStringList{QStringLiteral("sauvnet-sauvegarde-P00123 chaque jour à 23:30"),
                                 QStringLiteral("sauvnet-main */5 * * * *"),
                                 QStringLiteral("sauvnet-verification-P00777 chaque lundi à 06:00")}));
    EXPECT_EQ(listed[0].manager, QStringLiteral("cron"));
}

} // namespace sauvnet
