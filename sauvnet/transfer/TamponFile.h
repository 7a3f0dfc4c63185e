#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLocale>
#include <QString>

#include "core/RegularFile.h"
#include "core/TextRules.h"

namespace sauvnet {

// Tampon.dat: a 6-byte header, then 141-byte entry records written by the accounting
// product. Parsing is pure; the texts of a row are built only when asked for, so that a
// file of tens of thousands of entries opens at once.
inline constexpr qsizetype kTamponHeaderSize = 6;
inline constexpr qsizetype kTamponRecordSize = 141;
inline constexpr char kTamponOemMarker[] = "BLVRON";
// The entry counter is a signed 16-bit number: the file's length divided by the record
// size stays below 32,768.
inline constexpr qsizetype kTamponMaxEntries = 32767;
inline constexpr qint64 kTamponFileCap = kTamponRecordSize * (kTamponMaxEntries + 1) - 1;

// The seven columns of the viewer, in order.
struct TamponEntry {
    QString date;
    QString label;
    QString observations;
    QString inflow;  // " " for an outflow
    QString outflow; // " " for an inflow
    QString code;
    QString account;
};

struct TamponTotals {
    double inflows = 0;
    double outflows = 0; // sum of the absolute values
    double balance() const { return inflows - outflows; }
};

struct TamponData {
    QByteArray bytes;    // the whole file, header included
    qsizetype count = 0; // whole records only; not limited to 16 bits
    TamponTotals totals;
};

TamponData ParseTampon(const QByteArray& bytes);
// The file's bytes when it is a regular file that a Tampon file's size can be
// (kTamponFileCap at most).
FileRead ReadTamponFile(const QString& path);
// Row i (0-based, below count) with its texts converted and its amount formatted.
TamponEntry TamponEntryAt(const TamponData& data, qsizetype i, const QLocale& locale = UserLocale());

// Signed amount of an amount field: 0 for a field that holds no number, is not finite,
// or is too large for the field's twelve digits (only an exponent reaches that).
double TamponAmount(QByteArrayView field);
// Year-first eight digits to day/month/year; no validation.
QString FormatEntryDate(const QString& text);
// DOS text fields of records marked by the accounting product; the 34 bytes of the
// table are converted, every other byte reads as Windows-1252.
QString OemToAnsi(QByteArrayView bytes);
// Two decimals, grouped thousands, with the user's separators: "1 234,50" in French.
QString FormatAmount(double value, const QLocale& locale);
QString FormatAmount(double value);
// Negative as displayed: a balance that rounds to 0,00 is not negative.
bool IsNegativeAmount(double value);

} // namespace sauvnet
