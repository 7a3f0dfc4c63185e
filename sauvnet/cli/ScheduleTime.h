#pragma once

#include <QString>
#include <optional>

namespace sauvnet {

// When a scheduled run starts: every day, or one day of the week, at a minute.
struct ScheduleTime {
    int hour = 0;
    int minute = 0;
    int weekday = 0; // 0 every day; 1 Monday .. 7 Sunday

    bool operator==(const ScheduleTime&) const = default;
};

// "HH:MM" and a French day name ("" every day); nullopt when either is not one.
std::optional<ScheduleTime> ParseScheduleTime(const QString& hour, const QString& day);
// The French day name of 1 .. 7, "" for 0.
QString WeekdayName(int weekday);

QString CalendarSpec(const ScheduleTime& time);     // systemd's OnCalendar=
QString CronSpec(const ScheduleTime& time);         // the five fields of a crontab line
QString ScheduleTimeText(const ScheduleTime& time); // "chaque jour à 23:30"

// Back from the two forms above; nullopt for any other (a line edited by hand).
std::optional<ScheduleTime> ScheduleTimeFromCalendar(const QString& when);
std::optional<ScheduleTime> ScheduleTimeFromCron(const QString& when);

} // namespace sauvnet
