/*
 * Formats remote file times in the user's locale. It gives a cached short date for listed entries,
 * and a long text and a sortable text for a single file. The single-file texts are shifted by a
 * whole-hour offset, and a guessed year that put the date exactly one year before today is moved
 * forward.
 */
#include "store/RemoteTimes.h"

#include "core/TextRules.h"

namespace sauvnet {

namespace {

const QString kSortDate = QStringLiteral("yyyy/MM/dd");

QDate correctedYear(const QDate& date, const QDate& today)
{
    const QDate nextYear = date.addYears(1);
    // Moves the date one year forward only when that lands exactly on today: a listed 2023-03-15
    // with today 2024-03-15 becomes 2024-03-15.
    return nextYear.toString(kSortDate) == today.toString(kSortDate) ? nextYear : date;
}

} // namespace

QString FormatRemoteDate(const QDateTime& lastWrite)
{
    // Long lists show the same few dates again and again; formatting one is costly.
    thread_local QDate lastDate;
    thread_local QString lastText;
    const QDate date = lastWrite.date();
    // The isNull test makes the first call format its date even when that date is null and equals
    // the initial lastDate.
    if (date != lastDate || lastText.isNull()) {
        lastText = UserLocale().toString(date, QLocale::ShortFormat);
        lastDate = date;
    }
    return lastText;
}

RemoteTimeTexts RemoteFileTimeTexts(const QDateTime& lastWriteUtc, int utcOffsetHours, const QDate& today,
                                    bool yearGuessed)
{
    const QDateTime utc = lastWriteUtc.toUTC();
    // The year correction works on the UTC date before the offset, so the offset can still carry
    // the shown date across midnight.
    const QDate date = yearGuessed ? correctedYear(utc.date(), today) : utc.date();
    // 23:30 UTC with an offset of +1 shows 00:30 on the next day.
    const QDateTime shown = QDateTime(date, utc.time(), Qt::UTC).addSecs(qint64(utcOffsetHours) * 3600);
    const QLocale locale = UserLocale();
    const QString time = locale.toString(shown.time(), QLocale::ShortFormat);
    return {locale.toString(shown.date(), QLocale::LongFormat) + QStringLiteral("  ") + time,
            shown.date().toString(kSortDate) + QLatin1Char(' ') + time};
}

} // namespace sauvnet
