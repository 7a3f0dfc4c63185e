/*
 * Checks CTimeZone's bias, its "+hhmm" offset text and its whole-hour offset. These are checked
 * first from hand-made records and then from the host's zone under several TZ values. The bias is
 * in minutes west of UTC, so the offset text carries the opposite sign: bias 210 gives "-0330".
 */
#include "core/TimeZone.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {

// Record state 1 adds the second value to the bias and state 2 adds the third: -60 + -60 = -120,
// which gives "+0200". Any other state adds nothing. State -1 gives an empty offset text. Whole
// hours drop the half toward zero: "+0530" gives 5, "-0330" gives -3.
TEST(CTimeZone, OffsetsFromTheRecord)
{
    struct Case {
        const char* name;
        TimeZoneRecord record;
        int bias;
        const char* offset;
        int hours;
    } const cases[] = {
        {"Paris winter", {-60, 0, -60, 1}, -60, "+0100", 1},
        {"Paris summer", {-60, 0, -60, 2}, -120, "+0200", 2},
        {"UTC", {0, 0, 0, 0}, 0, "+0000", 0},
        {"India", {-330, 0, 0, 0}, -330, "+0530", 5},
        {"Newfoundland", {210, 0, -60, 1}, 210, "-0330", -3},
        {"New York summer", {300, 0, -60, 2}, 240, "-0400", -4},
        {"half hour rounds to even", {-90, 0, 0, 0}, -90, "+0130", 1},
        {"odd standard bias", {-60, -30, 0, 1}, -90, "+0130", 1},
        {"failure", {-60, 0, -60, -1}, 0, "", 0},
        {"unknown range", {-60, 0, -60, 7}, 0, "+0000", 0},
    };
    for (const auto& c : cases) {
        const CTimeZone zone(c.record);
        EXPECT_EQ(zone.Bias(), c.bias) << c.name;
        EXPECT_EQ(zone.Offset(), c.offset) << c.name;
        EXPECT_EQ(zone.OffsetT(), c.hours) << c.name;
    }
}

// The host's record gives the offset in force now, whatever the zone.
TEST(CTimeZone, HostRecordGivesTheCurrentOffset)
{
    // TZ is put back after the loop, so later tests see the environment they started with.
    const QByteArray saved = qgetenv("TZ");
    for (const char* id : {"UTC", "Europe/Paris", "Asia/Kolkata", "America/St_Johns", "Australia/Sydney"}) {
        qputenv("TZ", id);
        // Built after TZ is set on each pass of the loop, from the host's current record.
        const CTimeZone host;
        const QTimeZone zone(id);
        ASSERT_TRUE(zone.isValid()) << id;
        // offsetFromUtc is in seconds east of UTC, so it is negated and divided by 60. Kolkata's
        // +19800 seconds gives a bias of -330.
        EXPECT_EQ(host.Bias(), -zone.offsetFromUtc(QDateTime::currentDateTimeUtc()) / 60) << id;
    }
    if (saved.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", saved);
}

} // namespace

} // namespace sauvnet
