/*
 * Lays out a Tampon.dat record as fixed-width fields, each padded with spaces or cut to width,
 * with filler runs between them and a CRLF at the end: 141 bytes in all.
 */
#pragma once

#include <QByteArray>

namespace sauvnet {

// Builds Tampon.dat bytes field by field for the tests and the benchmark.
struct TamponRecordFields {
    QByteArray date = "20050315";
    QByteArray label{};
    QByteArray observations{};
    QByteArray amount{};
    char code = ' ';
    QByteArray account{};
    QByteArray marker{};
};

inline QByteArray Padded(const QByteArray& text, int width)
{
    // Truncation is on, so "ABCDEFGH" at width 6 becomes "ABCDEF".
    return text.leftJustified(width, ' ', true);
}

inline QByteArray TamponRecord(const TamponRecordFields& s)
{
    QByteArray r;
    r += Padded(s.date, 8);
    r += Padded(s.label, 30);
    r += Padded(s.observations, 30);
    r += Padded(s.amount, 12);
    r += QByteArray(4, '0');
    r += s.code;
    r += QByteArray(8, '0');
    r += Padded(s.account, 6);
    r += QByteArray(34, '.');
    r += Padded(s.marker, 6);
    r += "\r\n";
    return r;
}

inline QByteArray TamponHeader()
{
    return QByteArray("HDR001");
}

} // namespace sauvnet
