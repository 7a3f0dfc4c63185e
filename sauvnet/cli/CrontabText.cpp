/*
 * Crontab text edited line by line. A job's line is recognized by a trailing mark comment that
 * carries the job's name. Tables are split into lines and joined again with a final newline. Lines
 * without a valid mark are never changed.
 */
#include "cli/CrontabText.h"

#include "cli/ShellQuote.h"

#include <QRegularExpression>

namespace sauvnet {

namespace {

const QString kMark = QStringLiteral(" # sauvnet-planifier:");

// The name a line is marked with, "" for a line of someone else's.
QString markedName(const QString& line)
{
    // The mark must end the line, followed by one word without spaces; trailing blanks are
    // allowed. A name that fails IsScheduleName makes the line count as someone else's.
    static const QRegularExpression mark(QRegularExpression::escape(kMark) + QStringLiteral("(\\S+)\\s*$"));
    const QRegularExpressionMatch match = mark.match(line);
    return match.hasMatch() && IsScheduleName(match.captured(1)) ? match.captured(1) : QString();
}

QStringList linesOf(const QString& table)
{
    QStringList lines = table.split(u'\n');
    // A final newline leaves an empty last element, which is dropped so that joining adds no blank
    // line. Example: "a\nb\n" gives ["a","b"], which joins back to "a\nb\n".
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString tableOf(const QStringList& lines)
{
    // An empty list gives an empty table rather than "\n".
    return lines.isEmpty() ? QString() : lines.join(u'\n') + u'\n';
}

} // namespace

QString CrontabLine(const ScheduledJob& job)
{
    return CronSpec(job.time) + u' ' + QuotedWords(job.command, CronWord) + QStringLiteral(" >/dev/null") + kMark
           + job.name;
}

QString CrontabWith(const QString& table, const ScheduledJob& job)
{
    QStringList lines = linesOf(table);
    // Only the first line marked with the job's name is replaced.
    for (QString& line : lines)
        if (markedName(line) == job.name) {
            line = CrontabLine(job);
            return tableOf(lines);
        }
    return tableOf(lines << CrontabLine(job));
}

QString CrontabWithout(const QString& table, const QString& name)
{
    QStringList lines = linesOf(table);
    // Every line marked with the name is removed. When there is none, the table is returned
    // unchanged, which lets the caller detect absence by comparing texts.
    if (!lines.removeIf([&name](const QString& line) { return markedName(line) == name; }))
        return table;
    return tableOf(lines);
}

QList<ListedSchedule> CrontabSchedules(const QString& table)
{
    QList<ListedSchedule> schedules;
    for (const QString& line : linesOf(table)) {
        const QString name = markedName(line);
        if (name.isEmpty())
            continue;
        // The first five space-separated fields are the cron time. When they do not read back as a
        // schedule time, they are listed as they are.
        const QString fields = line.section(u' ', 0, 4, QString::SectionSkipEmpty);
        const auto time = ScheduleTimeFromCron(fields);
        schedules.append({name, QStringLiteral("cron"), time ? ScheduleTimeText(*time) : fields});
    }
    return schedules;
}

} // namespace sauvnet
