/*
 * Checks the FTP listing parsers on sample lines: single Unix and DOS/IIS LIST lines, MLSD fact
 * lines, whole listings, listings fed in pieces through ListingStream, and FEAT replies. Each
 * table row pairs an input with the entry it should give, or with no entry at all. Times are
 * compared as UTC text through iso. LIST lines that carry no year are resolved against the fixed
 * kToday, so the results do not depend on the day the test runs.
 */
#include "store/ListingParser.h"

#include <gtest/gtest.h>

namespace sauvnet {

namespace {

// A fixed "today" keeps year-less Unix times stable. Against it, Dec 31 resolves to 2004, while
// Mar 16, one day after it, still stays in 2005.
const QDate kToday(2005, 3, 15);

struct Line {
    const char* text;
    bool mlsd;
    // When false, the parser must return no value, and the remaining fields of the row are
    // ignored.
    bool entry;       // false: the line names no entry
    const char* name; // UTF-8 of the decoded name
    bool isDir;
    qint64 size;
    // An empty text stands for an invalid time, because iso turns an invalid QDateTime into an
    // empty string.
    const char* utc; // "yyyy-MM-dd HH:mm", "" when not given
};

// Gives minute precision only, so the seconds and milliseconds of an MLSD modify fact are not
// compared.
QString iso(const QDateTime& t)
{
    return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString();
}

} // namespace

TEST(ListingParser, ReadsRealListingLines)
{
    const Line lines[] = {
        // Unix LIST with a time (this year, or last year when that would be in the future).
        {"-rw-r--r--   1 owner    group        1234 Mar 14 23:30 P00123-DUPONT SA.zip", false, true,
         "P00123-DUPONT SA.zip", false, 1234, "2005-03-14 23:30"},
        {"-rw-r--r--   1 ftp      ftp        524288 Dec 31 08:05 S00042-A.B.zip", false, true, "S00042-A.B.zip", false,
         524288, "2004-12-31 08:05"},
        {"-rw-r--r--   1 ftp      ftp            10 Mar 16 00:10 P00001-tomorrow.zip", false, true,
         "P00001-tomorrow.zip", false, 10, "2005-03-16 00:10"},
        // Unix LIST with a year, group missing, numeric owner, name with spaces.
        {"-rw-rw-r--    1 1001     1001       120000 Jun  3  2003 P00007-LE  GRAND.zip", false, true,
         "P00007-LE  GRAND.zip", false, 120000, "2003-06-03 00:00"},
        {"-rw-r--r-- 1 user 77 Jan 05  2004 P00008-X.zip", false, true, "P00008-X.zip", false, 77, "2004-01-05 00:00"},
        {"drwxr-xr-x   2 root     root         4096 Mar 14 13:33 AGA10", false, true, "AGA10", true, 4096,
         "2005-03-14 13:33"},
        {"lrwxrwxrwx   1 root     root            9 Mar 14 13:33 P00009-L.zip -> target.zip", false, true,
         "P00009-L.zip", false, 9, "2005-03-14 13:33"},
        {"-rw-r--r--   1 owner    group          42 Mar 14 23:30 P00123-Soci\xE9t\xE9.zip", false, true,
         "P00123-Société.zip", false, 42, "2005-03-14 23:30"},
        {"total 12", false, false, "", false, 0, ""},
        {"drwxr-xr-x   2 root     root         4096 Mar 14 13:33 .", false, false, "", false, 0, ""},
        {"", false, false, "", false, 0, ""},
        // DOS / IIS LIST, 12 and 24 hour clocks, two and four digit years.
        {"03-14-05  11:30PM                 1234 P00123-DUPONT SA.zip", false, true, "P00123-DUPONT SA.zip", false,
         1234, "2005-03-14 23:30"},
        {"03-14-05  12:05AM       <DIR>          AGA28", false, true, "AGA28", true, 0, "2005-03-14 00:05"},
        {"11-02-1999  14:07               65536 S00001-OLD.zip", false, true, "S00001-OLD.zip", false, 65536,
         "1999-11-02 14:07"},
        {"01-20-05  09:15AM                  100 P00002-\xC9T\xC9.zip", false, true, "P00002-ÉTÉ.zip", false, 100,
         "2005-01-20 09:15"},
        // MLSD facts.
        {"type=file;size=1234;modify=20050314233000;perm=adfrw; P00123-DUPONT SA.zip", true, true,
         "P00123-DUPONT SA.zip", false, 1234, "2005-03-14 23:30"},
        {"modify=20050314233059.123;perm=el;type=dir;unique=801g1; AGA10", true, true, "AGA10", true, 0,
         "2005-03-14 23:30"},
        {"Type=File;Size=7;Modify=20040101000000; P00003-Caf\xE9.zip", true, true, "P00003-Café.zip", false, 7,
         "2004-01-01 00:00"},
        {"type=cdir;modify=20050314233000; /BilvaronBAK/AGA10", true, false, "", false, 0, ""},
        {"type=pdir;modify=20050314233000; ..", true, false, "", false, 0, ""},
        {"type=file;size=5; P00004-NO TIME.zip", true, true, "P00004-NO TIME.zip", false, 5, ""},
    };
    for (const Line& l : lines) {
        SCOPED_TRACE(l.text);
        const QByteArray bytes(l.text);
        // Only the LIST parser needs a reference date, because only LIST lines can lack a year.
        const auto entry = l.mlsd ? ParseMlsdLine(bytes) : ParseListLine(bytes, kToday);
        // An assertion rather than an expectation, so a row that wrongly gives no entry stops here
        // before the entry is dereferenced.
        ASSERT_EQ(entry.has_value(), l.entry);
        if (!entry)
            continue;
        EXPECT_EQ(entry->name, QString::fromUtf8(l.name));
        EXPECT_EQ(entry->isDir, l.isDir);
        EXPECT_EQ(entry->size, l.size);
        EXPECT_EQ(iso(entry->lastWrite), QString::fromLatin1(l.utc));
        // The time zone is checked only when a time was parsed, since an invalid time carries none
        // that matters.
        if (entry->lastWrite.isValid()) {
            EXPECT_EQ(entry->lastWrite.timeSpec(), Qt::UTC);
        }
    }
}

// A modify fact cut short or not made of digits gives no time rather than a wrong one.
TEST(ListingParser, MalformedMlsdTimesGiveNoTime)
{
    // The three modify facts are cut short, have a letter O among the digits, and name month 13.
    // Each line must still give an entry, only without a time.
    for (const char* line :
         {"type=file;size=1;modify=2025033002; P00001-A.zip", "type=file;size=1;modify=2025O330023000; P00001-A.zip",
          "type=file;size=1;modify=20251330023000; P00001-A.zip"}) {
        SCOPED_TRACE(line);
        const auto entry = ParseMlsdLine(line);
        ASSERT_TRUE(entry);
        EXPECT_FALSE(entry->lastWrite.isValid());
    }
}

TEST(ListingParser, SplitsAListingIntoEntries)
{
    // The "total" line is dropped and CRLF endings are split, so the listing gives two entries: a
    // file and a directory.
    const QByteArray unix = "total 8\r\n-rw-r--r-- 1 a b 3 Mar 14 10:00 P00001-A.zip\r\n"
                            "drwxr-xr-x 2 a b 4096 Mar 14 10:00 sub\r\n";
    const auto entries = ParseListing(unix, false, kToday);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].name, QStringLiteral("P00001-A.zip"));
    EXPECT_TRUE(entries[1].isDir);
    // A line with no facts gives no entry, so only the first of the two lines counts.
    EXPECT_EQ(ParseListing("type=file;size=1; a\nno-facts-line\n", true, kToday).size(), 1);
}

// The listing arrives in pieces cut anywhere, between CR and LF included; the last line
// may come without its end.
TEST(ListingParser, AListingInPiecesGivesTheSameEntries)
{
    // The cdir line is dropped and the last line has no line end. The Unix text also mixes CRLF
    // and bare LF endings.
    const QByteArray mlsd = "type=cdir; .\r\ntype=file;size=12;modify=20250314100000; P00001-A.zip\r\n"
                            "type=dir; Archives\r\ntype=file;size=7; P00002-B C.zip";
    const QByteArray unix = "total 8\r\n-rw-r--r-- 1 a b 3 Mar 14 10:00 P00001-A.zip\r\n"
                            "drwxr-xr-x 2 a b 4096 Mar 14 10:00 sub\n-rw-r--r-- 1 a b 9 Jan 02 2024 P00002-B.zip";
    for (const auto& [text, isMlsd] : {std::pair{mlsd, true}, std::pair{unix, false}}) {
        const QList<RemoteEntry> whole = ParseListing(text, isMlsd, kToday);
        ASSERT_EQ(whole.size(), 3);
        // A step of 1 cuts between every CR and its LF. The other steps cut lines at uneven
        // places.
        for (qsizetype step : {1, 2, 5, 13}) {
            SCOPED_TRACE(step);
            ListingStream stream(isMlsd, kToday);
            for (qsizetype at = 0; at < text.size(); at += step)
                stream.feed(QByteArrayView(text).sliced(at, std::min(step, text.size() - at)));
            EXPECT_EQ(stream.bytes(), text.size());
            // finish must flush the unterminated last line, or each listing would give two entries
            // instead of three.
            const QList<RemoteEntry> pieces = stream.finish();
            ASSERT_EQ(pieces.size(), whole.size());
            for (qsizetype i = 0; i < whole.size(); ++i) {
                EXPECT_EQ(pieces[i].name, whole[i].name);
                EXPECT_EQ(pieces[i].size, whole[i].size);
                EXPECT_EQ(pieces[i].isDir, whole[i].isDir);
                EXPECT_EQ(pieces[i].lastWrite, whole[i].lastWrite);
            }
        }
    }
}

TEST(ListingParser, TellsFromFeatWhetherMlsdIsOffered)
{
    // A FEAT reply naming only MLST counts as offering MLSD, as does one naming MLSD. A reply
    // naming neither does not, and neither does one where FEAT is refused.
    EXPECT_TRUE(
        FeatOffersMlsd("211-Features supported:\r\n EPRT\r\n MLST type*;size*;modify*;\r\n SIZE\r\n211 End FEAT.\r\n"));
    EXPECT_TRUE(FeatOffersMlsd("211-Extensions supported:\r\n MLSD\r\n211 END\r\n"));
    EXPECT_FALSE(FeatOffersMlsd("211-Features supported:\r\n EPRT\r\n MDTM\r\n SIZE\r\n211 End FEAT.\r\n"));
    EXPECT_FALSE(FeatOffersMlsd("220 MLST-less server ready\r\n500 FEAT not understood\r\n"));
}

} // namespace sauvnet
