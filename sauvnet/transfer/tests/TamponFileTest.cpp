/*
 * Exercises the Tampon.dat reader. ParseTampon splits a header plus fixed-size records into a
 * count and running totals, and TamponEntryAt turns one record into display texts for a locale.
 * The helpers TamponAmount, FormatAmount, IsNegativeAmount, FormatEntryDate and OemToAnsi are also
 * checked on their own. Input bytes are assembled from TamponHeader and TamponRecord, whose unset
 * fields take defaults; the expected values show these as the date 15/03/2005, blank texts and a
 * zero amount. Expected numbers are written with plain spaces and passed through fr so they match
 * whatever grouping character the French locale reports.
 */
#include "transfer/TamponFile.h"
#include "core/Codec.h"
#include "testsupport/TamponRecords.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace sauvnet {

namespace {

const QLocale kFrench(QLocale::French, QLocale::France);

// "1 234,50" with the locale's own grouping character.
QString fr(const char* text)
{
    // Only ASCII spaces are replaced, so texts without grouping, such as "0,00", come back
    // unchanged.
    return QString::fromUtf8(text).replace(u' ', kFrench.groupSeparator());
}

TamponEntry oneEntry(const TamponRecordFields& def)
{
    // Parses a header followed by exactly one record. The count check flags a fixture whose record
    // no longer matches the layout before entry 0 is read.
    const TamponData data = ParseTampon(TamponHeader() + TamponRecord(def));
    EXPECT_EQ(data.count, 1);
    return TamponEntryAt(data, 0, kFrench);
}

TEST(TamponFile, RecordSizeIsTheLayout)
{
    // An all-default record must be exactly kTamponRecordSize bytes, or every case below would
    // read its fields at the wrong offsets.
    EXPECT_EQ(TamponRecord({}).size(), kTamponRecordSize);
}

struct CountCase {
    const char* name;
    qsizetype bytes;
    qsizetype count;
};

TEST(TamponFile, CountsWholeRecordsOnly)
{
    const QByteArray record = TamponRecord({.amount = "1.00"});
    // The sizes assume a 6-byte header and 141-byte records. A trailing 100 or 140 bytes is a
    // partial record and is not counted, and sizes of 0 or 3 cut into the header itself.
    const CountCase cases[] = {
        {"empty file", 0, 0},
        {"shorter than the header", 3, 0},
        {"header only", 6, 0},
        {"three records", 6 + 141 * 3, 3},
        {"three records and 100 bytes", 6 + 141 * 3 + 100, 3},
        {"three records and 140 bytes", 6 + 141 * 3 + 140, 3},
    };
    for (const CountCase& c : cases) {
        QByteArray bytes = TamponHeader();
        while (bytes.size() < c.bytes)
            bytes += record;
        // Whole records are appended until the target is reached. Truncating then leaves the exact
        // byte count, which may end inside a record or inside the header.
        bytes.truncate(c.bytes);
        const TamponData data = ParseTampon(bytes);
        EXPECT_EQ(data.count, c.count) << c.name;
        // Each whole record carries 1.00, so inflows must equal the count; a partial record adds
        // nothing.
        EXPECT_EQ(data.totals.inflows, 1.0 * c.count) << c.name;
    }
}

TEST(TamponFile, ReadsEveryEntryBeyondSixteenBits)
{
    QByteArray bytes = TamponHeader();
    const QByteArray record = TamponRecord({.amount = "2.00"});
    // 40000 records exceed the signed 16-bit maximum of 32767, so a 16-bit counter or index would
    // wrap. The last entry, index 39999, is read to show it is still reachable, and 40000 × 2.00
    // gives 80000.
    for (int i = 0; i < 40000; ++i)
        bytes += record;
    const TamponData data = ParseTampon(bytes);
    EXPECT_EQ(data.count, 40000);
    EXPECT_DOUBLE_EQ(data.totals.inflows, 80000.0);
    EXPECT_EQ(TamponEntryAt(data, 39999, kFrench).inflow, fr("2,00"));
}

struct EntryCase {
    const char* name;
    TamponRecordFields def;
    TamponEntry expected;
};

TEST(TamponFile, EntryTexts)
{
    const QString x82 = QString(QChar(0x201A)); // Windows-1252 0x82
    // Label and observations are padded to 30 characters; the amount column not in use holds a
    // single blank. Label and observations bytes are converted through the OEM table only when the
    // marker is exactly "BLVRON"; a lowercase or five-letter marker keeps Windows-1252 decoding,
    // and bytes outside the table pass unchanged. In the control-byte case the date is cut by
    // position: year "2005", month bytes 00 and 0A shown as two blanks, day "15".
    const EntryCase cases[] = {
        {"inflow with every field",
         {.date = "20051231",
          .label = "VENTE",
          .observations = "FACT 12",
          .amount = "00000150.00",
          .code = 'V',
          .account = "706000"},
         {"31/12/2005", QString("VENTE").leftJustified(30), QString("FACT 12").leftJustified(30), "150,00", " ", "V",
          "706000"}},
        {"outflow with blanks around",
         {.amount = "  -1234.5 "},
         {"15/03/2005", QString(30, u' '), QString(30, u' '), " ", fr("1 234,50"), " ", "      "}},
        {"blank date",
         {.date = "        "},
         {"  /  /    ", QString(30, u' '), QString(30, u' '), "0,00", " ", " ", "      "}},
        {"marked label converted",
         {.label = "\x82t\x8E\xC4\x80", .observations = "\x9A\xAF", .marker = "BLVRON"},
         {"15/03/2005", QString::fromUtf8("étÄ-Ç").leftJustified(30), QString::fromUtf8("Ü»").leftJustified(30), "0,00",
          " ", " ", "      "}},
        {"unmarked label stays Windows-1252",
         {.label = "\x82\xE9", .marker = "blvron"},
         {"15/03/2005", (x82 + u'é').leftJustified(30), QString(30, u' '), "0,00", " ", " ", "      "}},
        {"partly marked stays Windows-1252",
         {.label = "\x82", .marker = "BLVRO"},
         {"15/03/2005", x82.leftJustified(30), QString(30, u' '), "0,00", " ", " ", "      "}},
        {"bytes outside the table unchanged in a marked record",
         {.label = "\x86\xB0\xE9", .marker = "BLVRON"},
         {"15/03/2005", QString::fromUtf8("†°é").leftJustified(30), QString(30, u' '), "0,00", " ", " ", "      "}},
        {"control bytes show as blanks",
         {.date = QByteArray("2005\x00\x0a"
                             "15",
                             8),
          .label = "A\tB\r\n"},
         {"15/  /2005", QString("A B").leftJustified(30), QString(30, u' '), "0,00", " ", " ", "      "}},
    };
    for (const EntryCase& c : cases) {
        const TamponEntry e = oneEntry(c.def);
        EXPECT_EQ(e.date, c.expected.date) << c.name;
        EXPECT_EQ(e.label, c.expected.label) << c.name;
        EXPECT_EQ(e.observations, c.expected.observations) << c.name;
        EXPECT_EQ(e.inflow, c.expected.inflow) << c.name;
        EXPECT_EQ(e.outflow, c.expected.outflow) << c.name;
        EXPECT_EQ(e.code, c.expected.code) << c.name;
        EXPECT_EQ(e.account, c.expected.account) << c.name;
    }
}

TEST(TamponFile, OemTableHasExactlyItsBytes)
{
    int converted = 0;
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        // A byte counts as converted when OemToAnsi gives a different character than plain
        // Windows-1252 decoding. Exactly 34 of the 256 bytes must differ, so adding or dropping a
        // table entry fails here.
        if (OemToAnsi(QByteArrayView(&byte, 1)) != FromAnsi(QByteArrayView(&byte, 1)))
            ++converted;
    }
    EXPECT_EQ(converted, 34);
}

struct AmountCase {
    const char* field;
    double amount;
    bool outflow;
    const char* shown;
};

TEST(TamponFile, AmountsAndTheirColumn)
{
    // Negative fields go to the outflow column without their sign, and the inflow column becomes a
    // single blank. Fields that do not parse, overflow a double, or are NaN or infinite give zero,
    // yet a leading minus still selects the outflow column. "1e12" gives zero while the
    // twelve-digit 999999999999 is kept, and inner blanks, as in "- 12.3", are ignored.
    const AmountCase cases[] = {
        {"00000150.00", 150.0, false, "150,00"},
        {"-1234.5", -1234.5, true, "1 234,50"},
        {"", 0.0, false, "0,00"},
        {"ABC", 0.0, false, "0,00"},
        {"-", 0.0, true, "0,00"},
        {"--5", 0.0, true, "0,00"},
        {"1e400", 0.0, false, "0,00"},
        {"-1e400", 0.0, true, "0,00"},
        {"1e12", 0.0, false, "0,00"},
        {"nan", 0.0, false, "0,00"},
        {"inf", 0.0, false, "0,00"},
        {"- 12.3", -12.3, true, "12,30"},
        {"12 345.6", 12345.6, false, "12 345,60"},
        {"999999999999", 999999999999.0, false, "999 999 999 999,00"},
    };
    for (const AmountCase& c : cases) {
        const TamponData data = ParseTampon(TamponHeader() + TamponRecord({.amount = c.field}));
        const TamponEntry e = TamponEntryAt(data, 0, kFrench);
        EXPECT_EQ(TamponAmount(c.field), c.amount) << c.field;
        EXPECT_EQ(c.outflow ? e.outflow : e.inflow, fr(c.shown)) << c.field;
        EXPECT_EQ(c.outflow ? e.inflow : e.outflow, " ") << c.field;
        const double inflows = c.outflow ? 0.0 : c.amount;
        EXPECT_DOUBLE_EQ(data.totals.inflows, inflows) << c.field;
        // Outflow totals are kept positive, so a -1234.5 field adds 1234.5 to outflows.
        EXPECT_DOUBLE_EQ(data.totals.outflows, c.outflow ? -c.amount : 0.0) << c.field;
    }
}

struct TotalsCase {
    const char* name;
    QList<QByteArray> amounts;
    const char* inflows;
    const char* outflows;
    const char* balance;
    bool negative;
};

TEST(TamponFile, TotalsAndBalanceSign)
{
    // The balance is inflows minus outflows, so 100 in and 250 out gives -150 and counts as
    // negative. In doubles, 0.3 - 0.1 - 0.2 leaves a tiny negative remainder, which must print as
    // 0,00 and not count as negative.
    const TotalsCase cases[] = {
        {"no entries", {}, "0,00", "0,00", "0,00", false},
        {"more out than in", {"100.00", "-250.00"}, "100,00", "250,00", "-150,00", true},
        {"more in than out", {"1000.10", "-0.10", "-1.00"}, "1 000,10", "1,10", "999,00", false},
        {"exactly even", {"10.00", "-10.00"}, "10,00", "10,00", "0,00", false},
        {"rounding noise below zero", {"0.3", "-0.1", "-0.2"}, "0,30", "0,30", "0,00", false},
        {"bad amounts count as zero", {"nan", "-1e400", "5", "-x"}, "5,00", "0,00", "5,00", false},
    };
    for (const TotalsCase& c : cases) {
        QByteArray bytes = TamponHeader();
        for (const QByteArray& a : c.amounts)
            bytes += TamponRecord({.amount = a});
        const TamponTotals t = ParseTampon(bytes).totals;
        EXPECT_EQ(FormatAmount(t.inflows, kFrench), fr(c.inflows)) << c.name;
        EXPECT_EQ(FormatAmount(t.outflows, kFrench), fr(c.outflows)) << c.name;
        EXPECT_EQ(FormatAmount(t.balance(), kFrench), fr(c.balance)) << c.name;
        EXPECT_EQ(IsNegativeAmount(t.balance()), c.negative) << c.name;
    }
}

TEST(TamponFile, FormatAmountInFrench)
{
    // Values that round to zero, including -0.0 and -0.001, print without a minus sign. 0.005001
    // lies just above the half-cent and rounds up to 0,01.
    const std::pair<double, const char*> cases[] = {
        {1234.5, "1 234,50"},
        {0.0, "0,00"},
        {-0.0, "0,00"},
        {-0.001, "0,00"},
        {0.005001, "0,01"},
        {-150.0, "-150,00"},
        {12345678.9, "12 345 678,90"},
        {0.1, "0,10"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FormatAmount(value, kFrench), fr(text)) << value;
}

TEST(TamponFile, FormatEntryDateTakesThePiecesAsTheyAre)
{
    // Year, month and day are cut by position with no validation. "2005" yields only the year with
    // an empty month and day, and an empty string yields just the two slashes.
    EXPECT_EQ(FormatEntryDate("20050315"), "15/03/2005");
    EXPECT_EQ(FormatEntryDate("2005"), "//2005");
    EXPECT_EQ(FormatEntryDate(""), "//");
}

} // namespace

} // namespace sauvnet
