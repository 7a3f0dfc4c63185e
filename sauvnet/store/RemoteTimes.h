#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace sauvnet {

// Date and time texts of remote files, in the user's regional formats (French when the
// system gives none).

// The date part of a listed entry's time, short date format.
QString FormatRemoteDate(const QDateTime& lastWrite);

struct RemoteTimeTexts {
    QString longText; // "mardi 15 mars 2005  00:30"
    QString sortText; // "2005/03/15 00:30"
};
// The file's UTC time moved by utcOffsetHours. The year correction (a year-less listing
// that put today's file a year back) applies only when the year was guessed: an exact
// time (MDTM) exactly one year old must keep its year.
RemoteTimeTexts RemoteFileTimeTexts(const QDateTime& lastWriteUtc, int utcOffsetHours, const QDate& today,
                                    bool yearGuessed);

} // namespace sauvnet
