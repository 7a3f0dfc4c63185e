#pragma once

#include <QLocale>
#include <QString>

namespace sauvnet {

// Number conversion of the job and settings files: the longest leading number, blanks
// skipped anywhere, "." as decimal point, exponent, &H / &O prefixes; 0 when none.
double Val(const QString& text);
// Nearest whole number, halves to the even neighbour.
long long RoundHalfEven(double value);
// Val then RoundHalfEven: the conversion used wherever a whole number is read.
long long ValWhole(const QString& text);

QString PluralS(long long n);
// Trims spaces (only spaces) on both sides.
QString TrimSpaces(const QString& text);
QString TrimAtNul(const QString& text);
// NUL, tab, CR, LF, ESC, DEL, C1...: what nobody types in a name or a setting.
bool HasControlCharacter(const QString& text);
// Names from the server or from files, as shown in a window or on a terminal: control
// characters (NUL, tab, CR, LF, ESC, DEL, C1...) replaced by `by`, so that a name cannot
// break a row or drive the terminal.
QString PrintableText(QString text, QChar by = QChar::ReplacementCharacter);
QString StripTrailingSlash(const QString& text);
QString StripExtension(const QString& name);

// Transfer display texts. The locale gives the decimal and grouping characters; French
// when the user's cannot be read.
QString FormatSize(qint64 bytes, const QLocale& locale = QLocale());
QString FormatDuration(qint64 seconds);

// The locale used for user-facing numbers and dates: the user's, or French when the
// system locale is the C locale.
QLocale UserLocale();

} // namespace sauvnet
