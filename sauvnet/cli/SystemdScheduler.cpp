/*
 * Schedules runs as user units of systemd. Each job is a NAME.service and NAME.timer pair, written
 * into the user unit folder and then enabled through systemctl --user. Listing reads the timers
 * back from that folder, and removal disables a timer before it deletes both files.
 * RunningScheduler, which picks the default manager, also lives here.
 */
#include "cli/Scheduler.h"
#include "cli/SystemdUnits.h"
#include "cli/ToolRun.h"
#include "cli/UserConfig.h"
#include "core/DurableFile.h"
#include "core/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sauvnet {

namespace {

// The byte limit passed to ReadRegularFile when list reads a timer file back.
constexpr qint64 kUnitMaxBytes = 64 * 1024;

QString unitPath(const QString& name, const char* suffix)
{
    return QDir(UserUnitDir()).filePath(name + QLatin1String(suffix));
}

// Every call goes to the user's instance. On failure the text is labelled with the command that
// was run.
QString systemctl(const QStringList& args)
{
    const ToolResult result = RunTool(QStringLiteral("systemctl"), QStringList{QStringLiteral("--user")} + args);
    return result.ok() ? QString() : result.failureText(QStringLiteral("systemctl --user ") + args.join(u' '));
}

QString writeUnit(const QString& path, const QString& text)
{
    return WriteFileDurably(path, text.toUtf8()) ? QString() : QStringLiteral("Impossible d'écrire %1.").arg(path);
}

class SystemdScheduler final : public Scheduler {
public:
    QString name() const override { return QStringLiteral("systemd"); }

    // The steps stop at the first problem. Both unit files are written, daemon-reload makes
    // systemd read them, enable ties the timer to timers.target so it starts with the user's
    // systemd, and restart applies the new time.
    QString add(const ScheduledJob& job) override
    {
        if (!QDir().mkpath(UserUnitDir()))
            return QStringLiteral("Impossible de créer le dossier %1.").arg(UserUnitDir());
        QString problem = writeUnit(unitPath(job.name, ".service"), SystemdServiceText(job));
        if (problem.isEmpty())
            problem = writeUnit(unitPath(job.name, ".timer"), SystemdTimerText(job));
        if (problem.isEmpty())
            problem = systemctl({QStringLiteral("daemon-reload")});
        // restart: a timer already running would keep its former time otherwise.
        if (problem.isEmpty())
            problem = systemctl({QStringLiteral("enable"), job.name + QStringLiteral(".timer")});
        if (problem.isEmpty())
            problem = systemctl({QStringLiteral("restart"), job.name + QStringLiteral(".timer")});
        return problem;
    }

    QString list(QList<ListedSchedule>& into) override
    {
        // Only timers named sauvnet-* are listed, in name order; a missing folder gives no rows
        // and no problem.
        const QStringList timers =
            QDir(UserUnitDir()).entryList({QStringLiteral("sauvnet-*.timer")}, QDir::Files, QDir::Name);
        for (const QString& file : timers) {
            const FileRead read = ReadRegularFile(QDir(UserUnitDir()).filePath(file), kUnitMaxBytes);
            const auto time = read.ok() ? TimerScheduleTime(QString::fromUtf8(read.bytes)) : std::nullopt;
            // chopped(6) strips ".timer". A timer that cannot be read, or is not in the form
            // SystemdTimerText writes, shows "?" as its time.
            into.append({file.chopped(6), name(), time ? ScheduleTimeText(*time) : QStringLiteral("?")});
        }
        return {};
    }

    QString remove(const QString& jobName, bool& found) override
    {
        const QString timer = unitPath(jobName, ".timer");
        const QString service = unitPath(jobName, ".service");
        // Either file is enough to count as found, so a pair that was only half written still gets
        // cleaned up.
        found = QFileInfo::exists(timer) || QFileInfo::exists(service);
        if (!found)
            return {};
        // Stopped while its file is still there for systemd to read.
        const QString stopped =
            systemctl({QStringLiteral("disable"), QStringLiteral("--now"), jobName + QStringLiteral(".timer")});
        if ((QFileInfo::exists(timer) && !QFile::remove(timer))
            || (QFileInfo::exists(service) && !QFile::remove(service)))
            return QStringLiteral("Impossible de supprimer %1.").arg(timer);
        const QString reloaded = systemctl({QStringLiteral("daemon-reload")});
        // The stop's problem is reported first, but the files are removed and systemd is reloaded
        // even when the stop failed.
        return stopped.isEmpty() ? reloaded : stopped;
    }
};

} // namespace

std::unique_ptr<Scheduler> MakeSystemdScheduler()
{
    return std::make_unique<SystemdScheduler>();
}

QString RunningScheduler()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // systemd is chosen only when XDG_RUNTIME_DIR is set and its systemd/private entry exists;
    // otherwise cron is.
    const bool systemd = !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/systemd/private"));
    return systemd ? QStringLiteral("systemd") : QStringLiteral("cron");
}

} // namespace sauvnet
