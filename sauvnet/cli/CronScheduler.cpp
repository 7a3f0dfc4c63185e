/*
 * Scheduler backed by the user's crontab. Each operation reads the table with "crontab -l", edits
 * its text with the CrontabText functions, and writes the whole table back through "crontab -" on
 * standard input. read records whether crontab could be started, and list and remove use that to
 * decide whether a failure is reported.
 */
#include "cli/Scheduler.h"
#include "cli/ToolRun.h"

namespace sauvnet {

namespace {

const QString kCrontab = QStringLiteral("crontab");

class CronScheduler final : public Scheduler {
public:
    QString name() const override { return QStringLiteral("cron"); }

    QString add(const ScheduledJob& job) override
    {
        QString table;
        if (QString problem = read(table); !problem.isEmpty())
            return problem;
        return write(CrontabWith(table, job));
    }

    // Schedules are taken from whatever was read, even on failure. Without crontab installed, the
    // table stays empty and no error is returned.
    QString list(QList<ListedSchedule>& into) override
    {
        QString table;
        const QString problem = read(table);
        into.append(CrontabSchedules(table));
        return m_installed ? problem : QString();
    }

    QString remove(const QString& jobName, bool& found) override
    {
        QString table;
        const QString problem = read(table);
        const QString rest = CrontabWithout(table, jobName);
        // found is true only when CrontabWithout changed the text. Without crontab the call
        // returns "" with found false, and a read failure is returned before any write, so an
        // unknown table is never overwritten.
        found = rest != table;
        if (!m_installed || !problem.isEmpty() || !found)
            return m_installed ? problem : QString();
        return write(rest);
    }

private:
    // A user without a crontab has an empty one; any other failure leaves the table
    // unknown, and writing over it would lose the user's own lines.
    QString read(QString& table)
    {
        const ToolResult result = RunTool(kCrontab, {QStringLiteral("-l")});
        m_installed = result.started;
        if (!result.started)
            return QStringLiteral("La commande crontab est introuvable : installez le paquet cron, ou planifiez avec "
                                  "systemd (--avec systemd).");
        // A nonzero exit with "no crontab" on standard error means the user has none, which counts
        // as an empty table.
        if (result.exitCode != 0 && !result.err.contains(QLatin1String("no crontab")))
            return result.failureText(QStringLiteral("crontab -l"));
        table = result.exitCode == 0 ? result.out : QString();
        return {};
    }

    static QString write(const QString& table)
    {
        // The whole table is replaced, so the text written must hold every line to keep.
        const ToolResult result = RunTool(kCrontab, {QStringLiteral("-")}, table.toLocal8Bit());
        return result.ok() ? QString() : result.failureText(QStringLiteral("crontab -"));
    }

    bool m_installed = false;
};

} // namespace

std::unique_ptr<Scheduler> MakeCronScheduler()
{
    return std::make_unique<CronScheduler>();
}

} // namespace sauvnet
