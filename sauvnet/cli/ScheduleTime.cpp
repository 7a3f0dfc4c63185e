/*
 * Converts a run's time between the user's input, systemd's OnCalendar= form, cron's five fields
 * and French text. Weekday 0 means every day and 1 to 7 mean Monday to Sunday. Both day tables
 * list the days in that order, so a table index + 1 gives the weekday. Each parser ends in
 * validTime, which keeps the hour in 0–23, the minute in 0–59 and the weekday in 0–7, so a time
 * read back from a file keeps the same ranges as one typed in.
 */
#include "cli/ScheduleTime.h"

#include <QRegularExpression>
#include <QStringList>

namespace sauvnet {

namespace {

const QStringList& frenchDays()
{
    static const QStringList days = {QStringLiteral("lundi"),   QStringLiteral("mardi"),    QStringLiteral("mercredi"),
                                     QStringLiteral("jeudi"),   QStringLiteral("vendredi"), QStringLiteral("samedi"),
                                     QStringLiteral("dimanche")};
    return days;
}

const QStringList& calendarDays()
{
    static const QStringList days = {QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
                                     QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat"),
                                     QStringLiteral("Sun")};
    return days;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

std::optional<ScheduleTime> validTime(int hour, int minute, int weekday)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || weekday < 0 || weekday > 7)
        return std::nullopt;
    return ScheduleTime{hour, minute, weekday};
}

} // namespace

// The hour takes one or two digits and the minute exactly two: "7:30" and "07:30" pass, "7:3" does
// not, and "24:00" matches the form but validTime refuses it. An empty day gives index -1 and so
// weekday 0; "Lundi" is lowercased and gives 1.
std::optional<ScheduleTime> ParseScheduleTime(const QString& hour, const QString& day)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,2}):([0-9]{2})$"));
    const QRegularExpressionMatch match = form.match(hour);
    const qsizetype dayIndex = day.isEmpty() ? -1 : frenchDays().indexOf(day.toLower());
    if (!match.hasMatch() || (!day.isEmpty() && dayIndex < 0))
        return std::nullopt;
    return validTime(match.captured(1).toInt(), match.captured(2).toInt(), int(dayIndex + 1));
}

QString WeekdayName(int weekday)
{
    return weekday >= 1 && weekday <= 7 ? frenchDays().at(weekday - 1) : QString();
}

QString CalendarSpec(const ScheduleTime& time)
{
    // Example: weekday 3 at 9:05 gives "Wed *-*-* 09:05:00"; weekday 0 leaves the day out, so the
    // timer fires every day.
    const QString day = time.weekday ? calendarDays().at(time.weekday - 1) + u' ' : QString();
    return day + QStringLiteral("*-*-* %1:%2:00").arg(twoDigits(time.hour), twoDigits(time.minute));
}

QString CronSpec(const ScheduleTime& time)
{
    // Cron counts Sunday as 0, so 7 % 7 gives 0 while 1 to 6 stay as they are. Example: Sunday at
    // 23:30 gives "30 23 * * 0".
    const QString day = time.weekday ? QString::number(time.weekday % 7) : QStringLiteral("*");
    return QStringLiteral("%1 %2 * * %3").arg(time.minute).arg(time.hour).arg(day);
}

QString ScheduleTimeText(const ScheduleTime& time)
{
    const QString at = twoDigits(time.hour) + u':' + twoDigits(time.minute);
    if (!time.weekday)
        return QStringLiteral("chaque jour à ") + at;
    return QStringLiteral("chaque %1 à %2").arg(WeekdayName(time.weekday), at);
}

std::optional<ScheduleTime> ScheduleTimeFromCalendar(const QString& when)
{
    // The hour and minute must have two digits, as CalendarSpec writes them. A day, when present,
    // must be one of the table's names, else the result is nullopt.
    static const QRegularExpression form(QStringLiteral("^(?:([A-Z][a-z]{2}) )?\\*-\\*-\\* ([0-9]{2}):([0-9]{2}):00$"));
    const QRegularExpressionMatch match = form.match(when.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const qsizetype day = match.captured(1).isEmpty() ? -1 : calendarDays().indexOf(match.captured(1));
    if (!match.captured(1).isEmpty() && day < 0)
        return std::nullopt;
    return validTime(match.captured(2).toInt(), match.captured(3).toInt(), int(day + 1));
}

std::optional<ScheduleTime> ScheduleTimeFromCron(const QString& when)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,2}) ([0-9]{1,2}) \\* \\* (\\*|[0-7])$"));
    const QRegularExpressionMatch match = form.match(when.simplified());
    if (!match.hasMatch())
        return std::nullopt;
    const QString day = match.captured(3);
    // Cron's 0 and 7 both mean Sunday, and both become 7.
    const int weekday = day == QLatin1String("*") ? 0 : (day.toInt() == 0 ? 7 : day.toInt());
    // Cron puts the minute first and the hour second, so "30 23 * * 0" reads back as 23:30 on
    // weekday 7.
    return validTime(match.captured(2).toInt(), match.captured(1).toInt(), weekday);
}

} // namespace sauvnet
