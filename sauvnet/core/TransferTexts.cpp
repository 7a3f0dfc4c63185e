// Size and remaining-time texts of the transfer display.
#include "core/TextRules.h"

#include <cmath>

namespace sauvnet {

namespace {

QString groupedBySpaces(QString digits)
{
    // Inserts a space every three digits from the right: "1234567" becomes "1 234 567". The i > 0
    // bound keeps a space from being put in front.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u' ');
    return digits;
}

// Fixed-point text of a single-precision value, rounded half away from zero like the
// display formats "##0", "0.00", "#0.0" and "### ### ##0" (whose spaces are literal).
QString fixedText(float value, int decimals, bool spaceGroups, const QLocale& locale)
{
    // Any decimals value other than 1 or 2 gives scale 1, so no fraction.
    const qint64 scale = decimals == 2 ? 100 : decimals == 1 ? 10 : 1;
    // Exact: a float's 24-bit mantissa times 100 fits in a double.
    const auto units = static_cast<qint64>(std::round(static_cast<double>(value) * scale));
    const qint64 magnitude = units < 0 ? -units : units;
    QString whole = QString::number(magnitude / scale);
    if (spaceGroups)
        whole = groupedBySpaces(whole);
    QString text = (units < 0 ? QStringLiteral("-") : QString()) + whole;
    if (decimals > 0)
        text += locale.decimalPoint() + QStringLiteral("%1").arg(magnitude % scale, decimals, 10, QLatin1Char('0'));
    return TrimSpaces(text);
}

QString scaledText(float scaled, const QLocale& locale)
{
    // The thresholds give about three significant digits: 1.5 gives "1,50", 15 gives "15,0" and
    // 150 gives "150".
    if (scaled < 10.0f)
        return fixedText(scaled, 2, false, locale);
    if (scaled < 100.0f)
        return fixedText(scaled, 1, false, locale);
    return fixedText(scaled, 0, true, locale);
}

QString countWithUnit(long long n, const char* unit)
{
    return QString::number(n) + u' ' + QLatin1String(unit) + PluralS(n);
}

} // namespace

QString FormatSize(qint64 bytes, const QLocale& locale)
{
    constexpr float kKilo = 1024.0f;
    const auto v = static_cast<float>(bytes);
    // Counts of 0 and 1 take the singular. From 1000 to 1023 bytes the text is already in Ko:
    // 1000/1024 gives "0,98 Ko".
    if (v < 1000.0f)
        return fixedText(v, 0, false, locale) + (v <= 1.0f ? QStringLiteral(" octet") : QStringLiteral(" octets"));
    if (v < 1000.0f * kKilo)
        return scaledText(v / kKilo, locale) + QStringLiteral(" Ko");
    if (v < 1000.0f * kKilo * kKilo)
        return scaledText(v / (kKilo * kKilo), locale) + QStringLiteral(" Mo");
    return scaledText(v / (kKilo * kKilo * kKilo), locale) + QStringLiteral(" Go");
}

QString FormatDuration(qint64 seconds)
{
    // Above 5 seconds the value is rounded down to a multiple of 5, so 63 becomes 60. Values from
    // 1 to 5 are kept as they are.
    const qint64 s = seconds > 5 ? seconds / 5 * 5 : seconds;
    if (s <= 0)
        return {};
    if (s <= 60)
        return countWithUnit(s, "seconde");
    if (s <= 240) {
        // From 61 to 240 seconds, minutes plus whole tens of seconds are shown: 135 gives 2
        // minutes and tens = 10.
        const qint64 tens = s % 60 / 10 * 10;
        const QString minutes = countWithUnit(s / 60, "minute");
        return tens >= 1 ? minutes + u' ' + countWithUnit(tens, "seconde") : minutes;
    }
    if (s <= 3600)
        return countWithUnit(s / 60, "minute");
    // Above an hour, hours plus the remaining whole minutes are shown: 3725 gives 1 hour and 2
    // minutes.
    const qint64 m = s % 3600 / 60;
    const QString hours = countWithUnit(s / 3600, "heure");
    return m >= 1 ? hours + u' ' + countWithUnit(m, "minute") : hours;
}

} // namespace sauvnet
