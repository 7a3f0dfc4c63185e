#pragma once

#include "cli/ScheduledJob.h"

#include <QList>

namespace sauvnet {

// A scheduled run as it is listed, whichever manager holds it.
struct ListedSchedule {
    QString name;
    QString manager; // "systemd" or "cron"
    QString when;    // ScheduleTimeText, or the line's own time fields when edited by hand
};

// One crontab line: the time, the command (its output dropped, so that cron mails only
// what a failure writes on standard error), and a comment that marks it as the job's.
QString CrontabLine(const ScheduledJob& job);

// The user's crontab with the job's line in place of its older one, or added at the end.
// Every other line stays as it was.
QString CrontabWith(const QString& table, const ScheduledJob& job);
// Without the line of the named job; the same table when it has none.
QString CrontabWithout(const QString& table, const QString& name);
// The lines that carry a job's mark.
QList<ListedSchedule> CrontabSchedules(const QString& table);

} // namespace sauvnet
