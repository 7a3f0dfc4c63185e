/*
 * Decodes Tampon.dat files. ParseTampon counts the whole records and sums their amounts up front,
 * while TamponEntryAt builds the display texts of a single record only when asked. Records are
 * found by their offset past the header, and fields by a 1-based position and width. Text fields
 * of records that carry the marker are converted through the OEM table instead of being read as
 * Windows-1252. FormatAmount and IsNegativeAmount share a half-cent threshold: any value that
 * FormatAmount prints without a minus sign is one that IsNegativeAmount calls not negative.
 */
#include "transfer/TamponFile.h"

#include "core/Codec.h"
#include "core/TextRules.h"

#include <array>
#include <cmath>

namespace sauvnet {

namespace {

// 1-based positions and widths of the fields the reader uses.
struct Field {
    qsizetype pos;
    qsizetype width;
};
constexpr Field kDate{1, 8};
constexpr Field kLabel{9, 30};
constexpr Field kObservations{39, 30};
constexpr Field kAmount{69, 12};
constexpr Field kCode{85, 1};
constexpr Field kAccount{94, 6};
constexpr Field kMarker{134, 6};

// Twelve digits is the most the field can write without an exponent.
constexpr double kAmountLimit = 1e12;

struct OemRow {
    unsigned char byte;
    char16_t ch;
};
constexpr std::array<OemRow, 34> kOemTable = {{
    {0x80, u'Ç'}, {0x81, u'ü'}, {0x82, u'é'}, {0x83, u'â'}, {0x84, u'ä'}, {0x85, u'à'}, {0x87, u'ç'},
    {0x88, u'ê'}, {0x89, u'ë'}, {0x8A, u'è'}, {0x8B, u'ï'}, {0x8C, u'î'}, {0x8D, u'ì'}, {0x8E, u'Ä'},
    {0x90, u'É'}, {0x91, u'æ'}, {0x93, u'ô'}, {0x94, u'ö'}, {0x95, u'ò'}, {0x96, u'û'}, {0x97, u'ù'},
    {0x98, u'ÿ'}, {0x99, u'Ö'}, {0x9A, u'Ü'}, {0xA0, u'á'}, {0xA1, u'í'}, {0xA2, u'ó'}, {0xA3, u'ú'},
    {0xAB, u'½'}, {0xAC, u'¼'}, {0xAD, u'¡'}, {0xAE, u'«'}, {0xAF, u'»'}, {0xC4, u'-'},
}};

QByteArrayView fieldOf(QByteArrayView record, Field f)
{
    return record.sliced(f.pos - 1, f.width);
}

QByteArrayView recordAt(const QByteArray& bytes, qsizetype i)
{
    // Record i starts at kTamponHeaderSize + i * kTamponRecordSize, so record 2 covers bytes 288
    // to 428. i must stay below count so the slice lies within the bytes.
    return QByteArrayView(bytes).sliced(kTamponHeaderSize + i * kTamponRecordSize, kTamponRecordSize);
}

QByteArrayView trimBlanks(QByteArrayView text)
{
    while (!text.isEmpty() && text.front() == ' ')
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() == ' ')
        text.chop(1);
    return text;
}

bool isOutflow(QByteArrayView amountField)
{
    const QByteArrayView t = trimBlanks(amountField);
    // The direction comes from a leading minus in the text, not from the value, so "-0" counts as
    // an outflow of zero.
    return !t.isEmpty() && t.front() == '-';
}

// Control characters would break a row's line or draw as boxes; in these fixed-width
// fields they show as blanks.
QString printable(const QString& text)
{
    return PrintableText(text, u' ');
}

QString textField(QByteArrayView record, Field f, bool marked)
{
    const QByteArrayView bytes = fieldOf(record, f);
    return printable(marked ? OemToAnsi(bytes) : FromAnsi(bytes));
}

} // namespace

double TamponAmount(QByteArrayView field)
{
    const double v = Val(FromAnsi(trimBlanks(field)));
    // Anything that is not finite, or whose magnitude is 1e12 or more, counts as 0.
    return std::isfinite(v) && std::abs(v) < kAmountLimit ? v : 0.0;
}

TamponData ParseTampon(const QByteArray& bytes)
{
    TamponData data;
    data.bytes = bytes;
    const qsizetype body = bytes.size() - kTamponHeaderSize;
    // A trailing partial record is ignored: 6 + 2*141 + 50 bytes give a count of 2. A file shorter
    // than the header gives 0.
    data.count = body > 0 ? body / kTamponRecordSize : 0;
    for (qsizetype i = 0; i < data.count; ++i) {
        const QByteArrayView field = fieldOf(recordAt(bytes, i), kAmount);
        const double amount = TamponAmount(field);
        // An outflow's amount is negative, so subtracting it adds its absolute value: "-12.50"
        // adds 12.5 to outflows.
        if (isOutflow(field))
            data.totals.outflows -= amount;
        else
            data.totals.inflows += amount;
    }
    return data;
}

FileRead ReadTamponFile(const QString& path)
{
    return ReadRegularFile(path, kTamponFileCap);
}

TamponEntry TamponEntryAt(const TamponData& data, qsizetype i, const QLocale& locale)
{
    const QByteArrayView record = recordAt(data.bytes, i);
    // Only the label and observations depend on the marker; the date, code and account are always
    // read as Windows-1252.
    const bool marked = fieldOf(record, kMarker) == QByteArrayView(kTamponOemMarker);
    const QByteArrayView amountField = fieldOf(record, kAmount);
    const double amount = TamponAmount(amountField);
    const bool outflow = isOutflow(amountField);
    const QString blank = QStringLiteral(" ");

    TamponEntry e;
    e.date = printable(FormatEntryDate(FromAnsi(fieldOf(record, kDate))));
    e.label = textField(record, kLabel, marked);
    e.observations = textField(record, kObservations, marked);
    // Each row fills one of the two amount columns and leaves the other as a single blank. An
    // outflow is shown as a positive number.
    e.inflow = outflow ? blank : FormatAmount(amount, locale);
    e.outflow = outflow ? FormatAmount(-amount, locale) : blank;
    e.code = printable(FromAnsi(fieldOf(record, kCode)));
    e.account = printable(FromAnsi(fieldOf(record, kAccount)));
    return e;
}

QString FormatEntryDate(const QString& text)
{
    // There is no length check: "12345678" gives "78/56/1234", and a shorter text gives shorter
    // parts.
    return text.mid(6, 2) + u'/' + text.mid(4, 2) + u'/' + text.left(4);
}

QString OemToAnsi(QByteArrayView bytes)
{
    QString out = FromAnsi(bytes);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        for (const OemRow& row : kOemTable)
            if (row.byte == b) {
                // Position i of the text is overwritten for byte i, so the mapping assumes one
                // character per byte. The first matching table row wins.
                out[i] = QChar(row.ch);
                break;
            }
    }
    return out;
}

QString FormatAmount(double value, const QLocale& locale)
{
    // A value that shows as zero must not show a minus sign.
    if (!IsNegativeAmount(value) && value < 0)
        value = 0.0;
    return locale.toString(value, 'f', 2);
}

QString FormatAmount(double value)
{
    return FormatAmount(value, UserLocale());
}

bool IsNegativeAmount(double value)
{
    return value <= -0.005;
}

} // namespace sauvnet
