/*
 * Builds a Windows-style zone record from the host's Qt time zone, with biases in minutes as UTC
 * minus local time, and turns it into an offset text and whole hours. Refresh replaces the stored
 * record. Bias picks the bias for the range in force. Offset formats that bias as a sign and HHMM,
 * and OffsetT reads the text back through ValWhole.
 */
#include "core/TimeZone.h"

#include "core/TextRules.h"

#include <QDateTime>
#include <QTimeZone>

namespace sauvnet {

namespace {

constexpr int kNoDaylight = 0;
constexpr int kStandardInForce = 1;
constexpr int kDaylightInForce = 2;
constexpr int kFailure = -1;

// Daylight saving in minutes (positive ahead of standard): now when it is in force,
// otherwise at the zone's next change.
int daylightMinutes(const QTimeZone& zone, const QDateTime& now)
{
    if (zone.isDaylightTime(now))
        return zone.daylightTimeOffset(now) / 60;
    const auto next = zone.nextTransition(now);
    const int saving = next.atUtc.isValid() ? next.daylightTimeOffset / 60 : 0;
    // With no known next transition, or one that carries zero saving, one hour is assumed.
    // Example: Paris in winter has a next transition of 3600 s, which gives 60.
    return saving != 0 ? saving : 60;
}

// The record the Windows zone query gives, built from the host's zone.
TimeZoneRecord hostRecord()
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (!zone.isValid())
        return {0, 0, 0, kFailure};
    const QDateTime now = QDateTime::currentDateTimeUtc();
    TimeZoneRecord record;
    // standardBias is left at 0 here, so in the standard range Bias equals bias. Example: Paris
    // has a standard offset of 3600 s, which gives a bias of -60.
    record.bias = -zone.standardTimeOffset(now) / 60;
    if (!zone.hasDaylightTime()) {
        record.currentRange = kNoDaylight;
        return record;
    }
    // Negated because biases are UTC minus local: one hour ahead is stored as -60.
    record.daylightBias = -daylightMinutes(zone, now);
    record.currentRange = zone.isDaylightTime(now) ? kDaylightInForce : kStandardInForce;
    return record;
}

} // namespace

CTimeZone::CTimeZone()
{
    Refresh();
}

CTimeZone::CTimeZone(const TimeZoneRecord& record) : m_record(record) {}

void CTimeZone::Refresh()
{
    m_record = hostRecord();
}

int CTimeZone::Bias() const
{
    switch (m_record.currentRange) {
    case kNoDaylight: return m_record.bias;
    case kStandardInForce: return m_record.bias + m_record.standardBias;
    // Paris in summer: -60 plus -60 gives -120.
    case kDaylightInForce: return m_record.bias + m_record.daylightBias;
    // The failure range and any unknown value give 0.
    default: return 0;
    }
}

QString CTimeZone::Offset() const
{
    if (m_record.currentRange == kFailure)
        return {};
    const int b = Bias();
    // A bias of zero or less is at or east of UTC and gets "+". Examples: -120 gives "+0200", and
    // 330 gives "-0530".
    const int a = b <= 0 ? -b : b;
    return (b <= 0 ? QStringLiteral("+") : QStringLiteral("-"))
           + QStringLiteral("%1%2").arg(a / 60, 2, 10, QLatin1Char('0')).arg(a % 60, 2, 10, QLatin1Char('0'));
}

int CTimeZone::OffsetT() const
{
    const long long v = ValWhole(Offset());
    // Example: "+0200" gives 200 through ValWhole, then 2.00, then 2. The empty text on failure
    // gives 0.
    return v == 0 ? 0 : static_cast<int>(RoundHalfEven(static_cast<double>(v) / 100.0));
}

} // namespace sauvnet
