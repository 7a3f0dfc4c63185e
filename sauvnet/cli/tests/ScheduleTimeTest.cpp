/*
 * Tests the schedule-time helpers. An hour as "H:MM" or "HH:MM" with an optional French day name
 * is parsed into a ScheduleTime of hour, minute and day. That value is written as a systemd
 * calendar spec, a crontab field set and a French sentence, and the first two are read back. In
 * these cases day 0 means every day and 1 to 7 mean Monday to Sunday, and day names are accepted
 * whatever their capitals.
 */
#include "cli/ScheduleTime.h"

#include <gtest/gtest.h>

namespace sauvnet {

TEST(ScheduleTimeTest, HourAndDayParseOrAreRefused)
{
    // Each case pairs a typed hour and day with the expected result. nullopt marks input that must
    // be refused: hour 24, minute 60, a separator other than a colon, no separator, a sign, an
    // English day name or an abbreviated one.
    const struct {
        const char* hour;
        const char* day;
        std::optional<ScheduleTime> time;
    } cases[] = {
        {"23:30", "", ScheduleTime{23, 30, 0}},
        {"7:05", "", ScheduleTime{7, 5, 0}},
        {"00:00", "lundi", ScheduleTime{0, 0, 1}},
        {"12:00", "Dimanche", ScheduleTime{12, 0, 7}},
        {"24:00", "", std::nullopt},
        {"23:60", "", std::nullopt},
        {"23h30", "", std::nullopt},
        {"2330", "", std::nullopt},
        {"-1:30", "", std::nullopt},
        {"23:30", "monday", std::nullopt},
        {"23:30", "lun", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseScheduleTime(QString::fromUtf8(c.hour), QString::fromUtf8(c.day)), c.time)
            << c.hour << ' ' << c.day;
}

TEST(ScheduleTimeTest, EachFormIsWrittenAndReadBack)
{
    // Sunday, day 7, is written "Sun" in the calendar form but "0" in the cron form, and both must
    // read back as 7.
    const struct {
        ScheduleTime time;
        const char* calendar;
        const char* cron;
        const char* text;
    } cases[] = {
        {{23, 30, 0}, "*-*-* 23:30:00", "30 23 * * *", "chaque jour à 23:30"},
        {{7, 5, 1}, "Mon *-*-* 07:05:00", "5 7 * * 1", "chaque lundi à 07:05"},
        {{0, 0, 7}, "Sun *-*-* 00:00:00", "0 0 * * 0", "chaque dimanche à 00:00"},
        {{12, 59, 3}, "Wed *-*-* 12:59:00", "59 12 * * 3", "chaque mercredi à 12:59"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CalendarSpec(c.time), QString::fromUtf8(c.calendar));
        EXPECT_EQ(CronSpec(c.time), QString::fromUtf8(c.cron));
        EXPECT_EQ(ScheduleTimeText(c.time), QString::fromUtf8(c.text));
        // Reading a written form back must give the same time, so a schedule already stored in a
        // timer or a crontab can be shown again.
        EXPECT_EQ(ScheduleTimeFromCalendar(CalendarSpec(c.time)), c.time) << c.calendar;
        EXPECT_EQ(ScheduleTimeFromCron(CronSpec(c.time)), c.time) << c.cron;
    }
}

TEST(ScheduleTimeTest, FormsEditedByHandAreNotRead)
{
    // Only the exact shape CalendarSpec writes is read; a shorthand, a missing seconds field, an
    // unknown day or hour 25 all give nullopt.
    for (const char* calendar : {"daily", "*-*-* 23:30", "Xyz *-*-* 23:30:00", "*-*-* 25:00:00"})
        EXPECT_EQ(ScheduleTimeFromCalendar(QString::fromUtf8(calendar)), std::nullopt) << calendar;
    // Steps, a day of month, a range of days, a minute of 61 or an @ macro make the cron line
    // unreadable as a schedule.
    for (const char* cron : {"*/5 * * * *", "30 23 1 * *", "30 23 * * 1-5", "61 23 * * *", "@daily"})
        EXPECT_EQ(ScheduleTimeFromCron(QString::fromUtf8(cron)), std::nullopt) << cron;
    // Cron's other spelling of Sunday, 7, is never written by CronSpec but is still read as day 7.
    EXPECT_EQ(ScheduleTimeFromCron(QStringLiteral("30 23 * * 7")), (ScheduleTime{23, 30, 7}));
}

} // namespace sauvnet
