// sauvnet-cli planifier: backups and checks started by the user's service manager, with
// no one at the machine.
#include "cli/CliCommands.h"
#include "cli/CliRun.h"
#include "cli/CliSyntax.h"
#include "cli/Scheduler.h"
#include "core/ProgramFiles.h"
#include "core/ServerSettings.h"

#include <QDir>
#include <QFileInfo>
#include <vector>

namespace sauvnet {

namespace {

// Any name other than "systemd" gives cron.
std::unique_ptr<Scheduler> makeScheduler(const QString& name)
{
    return name == QLatin1String("systemd") ? MakeSystemdScheduler() : MakeCronScheduler();
}

// --avec, or both: a run scheduled earlier with the other one is found too.
std::vector<std::unique_ptr<Scheduler>> schedulers(const ParsedCommand& command)
{
    // Without --avec the list holds systemd first, then cron, so listing and removal look in both
    // and their rows come out in that order.
    std::vector<std::unique_ptr<Scheduler>> all;
    if (command.has(QStringLiteral("avec"))) {
        all.push_back(makeScheduler(command.value(QStringLiteral("avec"))));
    } else {
        all.push_back(MakeSystemdScheduler());
        all.push_back(MakeCronScheduler());
    }
    return all;
}

// Writes the text to the error stream as console lines and gives the failure exit code, so callers
// can return the result directly.
int fail(const Console& console, const QString& text)
{
    Write(console.err, ConsoleLines(text));
    return kExitFailed;
}

// A relative path is taken from the current directory and cleaned, so the scheduled run, started
// later from elsewhere, still finds the same folder.
QString absolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The run must find its settings and its dossier when nobody is there to fix them.
QString requestProblem(const ScheduleRequest& request)
{
    // The checks run in this order and the first problem found is the one reported: settings file
    // present, settings not damaged, program executable, then the dossier folder, which verifier
    // does not need.
    const QString settings = ProgramFiles{request.programDir}.serverSettings();
    if (!QFileInfo(settings).isFile())
        return QStringLiteral("Le dossier du programme %1 n'a pas de Sauvnet.cfg : créez-le d'abord avec "
                              "sauvnet-cli installer.")
            .arg(request.programDir);
    if (const ServerSettingsRead read = LoadServerSettings(settings);
        read.status == ServerSettingsRead::Status::Damaged)
        return read.damage;
    if (!QFileInfo(request.command()).isExecutable())
        return QStringLiteral("Le dossier du programme %1 n'a pas de sauvnet-cli à lancer : créez-le avec "
                              "sauvnet-cli installer.")
            .arg(request.programDir);
    if (!request.verify && !QFileInfo(request.dossier).isDir())
        return QStringLiteral("Dossier introuvable : %1").arg(request.dossier);
    return {};
}

// Gathers the options into a request. For verifier the dossier stays empty, since the check's
// command line carries none. The time comes from --heure and --jour as ParseScheduleTime reads
// them.
ScheduleRequest requestOf(const ParsedCommand& command)
{
    ScheduleRequest request;
    request.programDir = ProgramFolder(command);
    request.verify = command.has(QStringLiteral("verifier"));
    request.dossier = request.verify ? QString() : absolute(command.value(QStringLiteral("dossier")));
    request.numero = command.value(QStringLiteral("numero"));
    request.intitule = command.value(QStringLiteral("intitule"));
    request.aga = command.value(QStringLiteral("aga"));
    request.time = *ParseScheduleTime(command.value(QStringLiteral("heure")), command.value(QStringLiteral("jour")));
    return request;
}

// For systemd the hint gives the status and journal commands of the job's service, e.g. for
// sauvnet-sauvegarde-P00123.service; for cron it points to the mail that carries a failure's
// output.
QString followText(const QString& manager, const QString& name)
{
    if (manager == QLatin1String("systemd"))
        return QStringLiteral("Suivi : systemctl --user status %1.service ; journalctl --user -u %1.service").arg(name);
    return QStringLiteral("Suivi : cron envoie par courrier ce qu'un échec écrit (MAILTO dans crontab -e)");
}

// Checks the request, then installs the job with the --avec manager or else the one
// RunningScheduler finds. Last, it removes the same name from the other manager.
int add(const ParsedCommand& command, const Console& console)
{
    const ScheduleRequest request = requestOf(command);
    if (const QString problem = requestProblem(request); !problem.isEmpty())
        return fail(console, problem);
    const ScheduledJob job = MakeScheduledJob(request);
    const QString chosen =
        command.has(QStringLiteral("avec")) ? command.value(QStringLiteral("avec")) : RunningScheduler();
    if (const QString problem = makeScheduler(chosen)->add(job); !problem.isEmpty())
        return fail(console, problem);
    // Scheduled earlier with the other manager, it would run twice.
    bool found = false;
    // The result of this removal is not checked: the job is already in place with the chosen
    // manager, and found is not read.
    makeScheduler(chosen == QLatin1String("systemd") ? QStringLiteral("cron") : QStringLiteral("systemd"))
        ->remove(job.name, found);
    Write(console.out,
          ConsoleLines(QStringLiteral("Planifié avec %1 : %2, %3.\n%4 ; chaque exécution est écrite dans "
                                      "Sauvnet.log.")
                           .arg(chosen, job.name, ScheduleTimeText(job.time), followText(chosen, job.name))));
    return kExitOk;
}

int list(const ParsedCommand& command, const Console& console)
{
    // Each manager appends its rows to one list. A manager's problem is kept, and the remaining
    // managers are still asked.
    QList<ListedSchedule> listed;
    QStringList problems;
    for (const auto& scheduler : schedulers(command))
        if (QString problem = scheduler->list(listed); !problem.isEmpty())
            problems.append(problem);
    QString rows;
    for (const ListedSchedule& row : listed)
        rows += row.name + u'\t' + row.manager + u'\t' + row.when + u'\n';
    // The rows found are written even when a manager failed; the exit code then reports failure,
    // with every problem on its own line.
    Write(console.out, rows);
    return problems.isEmpty() ? kExitOk : fail(console, problems.join(u'\n'));
}

// Removes the name from each manager asked. Problems are reported before the "not found" message,
// so a manager that failed is not taken for one that had nothing to remove.
int remove(const ParsedCommand& command, const Console& console)
{
    const QString name = command.value(QStringLiteral("retirer"));
    bool any = false;
    QStringList problems;
    for (const auto& scheduler : schedulers(command)) {
        bool found = false;
        if (QString problem = scheduler->remove(name, found); !problem.isEmpty())
            problems.append(problem);
        any = any || found;
    }
    if (!problems.isEmpty())
        return fail(console, problems.join(u'\n'));
    if (!any)
        return fail(console,
                    QStringLiteral("Aucune planification nommée %1 (voir sauvnet-cli planifier --liste).").arg(name));
    Write(console.out, ConsoleLines(QStringLiteral("Planification retirée : %1.").arg(name)));
    return kExitOk;
}

} // namespace

// The options choose the action: --liste first, then --retirer; otherwise a new schedule is added.
int Planifier(const ParsedCommand& command, const Console& console)
{
    if (command.has(QStringLiteral("liste")))
        return list(command, console);
    if (command.has(QStringLiteral("retirer")))
        return remove(command, console);
    return add(command, console);
}

} // namespace sauvnet
