/*
 * Tests how remote paths for dossier archives are built and guarded, how listed names are taken
 * apart into number and title, Windows-style pattern matching, sizes in Ko and remote time texts.
 * Paths lie under BilvaronBAK and the AGA folder, below the login directory when one is known. Any
 * part that would leave the AGA folder makes the path builders return an empty string. Expected
 * texts are French, so those checks run only when UserLocale is French.
 */
#include "store/RemoteLayout.h"
#include "core/RunState.h"
#include "core/TextRules.h"
#include "store/RemoteLookup.h"
#include "store/RemoteTimes.h"

#include <gtest/gtest.h>

namespace sauvnet {

namespace {

bool french()
{
    return UserLocale().language() == QLocale::French;
}

} // namespace

TEST(RemoteLayout, BuildsPathsUnderTheLoginDirectory)
{
    RunState state;
    state.AgaDest = QStringLiteral("AGA10");
    state.DossierNum = QStringLiteral("P00123");
    state.DossierTitle = QStringLiteral("DUPONT");
    const struct {
        const char* cwd;
        const char* folder;
    } cases[] = {{"", "/BilvaronBAK/AGA10"}, {"/home/user", "/home/user/BilvaronBAK/AGA10"}};
    for (const auto& c : cases) {
        const QString cwd = QString::fromLatin1(c.cwd);
        const QString folder = QString::fromLatin1(c.folder);
        EXPECT_EQ(AgaFolderPath(cwd, state.AgaDest), folder);
        // An archive is named number-title.zip; the tampon archive adds -tp before .zip.
        EXPECT_EQ(BackupArchivePath(cwd, state), folder + QStringLiteral("/P00123-DUPONT.zip"));
        EXPECT_EQ(TamponArchivePath(cwd, state), folder + QStringLiteral("/P00123-DUPONT-tp.zip"));
        EXPECT_EQ(BackupListingPattern(cwd, state.AgaDest), folder + QStringLiteral("/*.*"));
        EXPECT_EQ(TamponListingPattern(cwd, state.AgaDest), folder + QStringLiteral("/*-tp.zip"));
    }
    // The overload taking the parts directly keeps the dots and the space of the title as they
    // are.
    EXPECT_EQ(BackupArchivePath(QString(), QStringLiteral("AGA00"), QStringLiteral("S00001"), QStringLiteral("A.B C")),
              QStringLiteral("/BilvaronBAK/AGA00/S00001-A.B C.zip"));
}

TEST(RemoteLayout, RefusesEveryPathWithAPartThatWouldLeaveTheAgaFolder)
{
    // Each row tries one way out of the AGA folder: slashes or backslashes in the title, a bare
    // "..", a CR LF in the title, a path in the number, a leading tilde or dot, or an AGA name
    // that is "..", nested or empty.
    const struct {
        const char* aga;
        const char* num;
        const char* title;
    } cases[] = {
        {"AGA28", "P00001", "/../../AGA10/P00099-OTHER"},
        {"AGA28", "P00001", "..\\AGA10\\P00099-OTHER"},
        {"AGA28", "P00001", ".."},
        {"AGA28", "P00001", "A\r\nDELE /x"},
        {"AGA28", "../AGA10/P00099", "OTHER"},
        {"AGA28", "~P00001", "X"},
        {"AGA28", ".", "X"},
        {"..", "P00001", "X"},
        {"AGA10/../AGA28", "P00001", "X"},
        {"", "P00001", "X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.aga) + " " + c.num + " " + c.title);
        const QString aga = QString::fromLatin1(c.aga);
        // A refusal must not depend on the login directory, so each row is tried with and without
        // one.
        for (const char* cwd : {"", "/home/user"}) {
            EXPECT_EQ(BackupArchivePath(QString::fromLatin1(cwd), aga, c.num, c.title), QString());
            EXPECT_EQ(TamponArchivePath(QString::fromLatin1(cwd), aga, c.num, c.title), QString());
        }
    }
    // The builders taking only the AGA name refuse the same AGA names as the archive builders do.
    for (const char* aga : {"..", "AGA10/../AGA28", ""}) {
        EXPECT_EQ(AgaFolderPath(QString(), aga), QString());
        EXPECT_EQ(BackupListingPattern(QString(), aga), QString());
        EXPECT_EQ(TamponListingPattern(QString(), aga), QString());
    }
}

TEST(RemoteLayout, KeepsAndTakesApartListedNames)
{
    const struct {
        const char* name;
        bool isDir;
        // An empty column means the reader gives no dossier for that name.
        const char* backup; // "number|title", "" when skipped
        // This column also shows what TamponListEntry gives names without -tp; a tampon listing's
        // pattern keeps such names out. Lowercase or foreign prefixes, directories and empty names
        // are refused by both readers.
        const char* tampon;
    } cases[] = {
        {"P00123-DUPONT SA.zip", false, "P00123|DUPONT SA", "P00123|DUPONT"},
        {"P00123-DUPONT SA-tp.zip", false, "", "P00123|DUPONT SA"},
        {"S00042-A.B.zip", false, "S00042|A.B", "S00042|"},
        {"P00123-NOEXT", false, "P00123|NOEXT", "P00123|NO"},
        {"P00123-Société.zip", false, "P00123|Société", "P00123|Soci"},
        {"p00123-lower.zip", false, "", ""},
        {"X00123-OTHER.zip", false, "", ""},
        {"P00999-FOLDER", true, "", ""},
        {"", false, "", ""},
    };
    const auto text = [](const std::optional<ListedDossier>& d) {
        // Joins the number and title the way the table writes them, giving an empty string when no
        // dossier is returned.
        return d ? d->number + QLatin1Char('|') + d->title : QString();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RemoteEntry entry{QString::fromUtf8(c.name), c.isDir, 2048, {}};
        EXPECT_EQ(text(BackupListEntry(entry)), QString::fromUtf8(c.backup));
        EXPECT_EQ(text(TamponListEntry(entry)), QString::fromUtf8(c.tampon));
    }
}

TEST(RemoteLayout, MatchesListingPatternsAsWindowsDoes)
{
    // As on Windows, *.* matches a name without a dot, letter case is ignored, and + and
    // parentheses are taken literally. The name must also end where the pattern ends.
    EXPECT_TRUE(MatchesPattern(QStringLiteral("P00123-NOEXT"), QStringLiteral("*.*")));
    EXPECT_TRUE(MatchesPattern(QStringLiteral("P00123-X-TP.ZIP"), QStringLiteral("*-tp.zip")));
    EXPECT_TRUE(MatchesPattern(QStringLiteral("P00123-a+b (1)-tp.zip"), QStringLiteral("*-tp.zip")));
    EXPECT_FALSE(MatchesPattern(QStringLiteral("P00123-X.zip"), QStringLiteral("*-tp.zip")));
    EXPECT_FALSE(MatchesPattern(QStringLiteral("P00123-X-tp.zip.bak"), QStringLiteral("*-tp.zip")));
}

TEST(RemoteLayout, SizeInKo)
{
    const struct {
        qint64 size;
        qint64 ko;
        const char* text;
    } cases[] = {{0, 0, "0 Ko"},
                 {1, 1, "1 Ko"},
                 {100, 1, "1 Ko"},
                 {2047, 1, "1 Ko"},
                 {1572864, 1536, "1\u202F536 Ko"},
                 {1073741824LL * 5, 5242880, "5\u202F242\u202F880 Ko"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(RemoteSizeKo(c.size), c.ko);
        if (french()) {
            EXPECT_EQ(RemoteSizeKoText(c.size), QString::fromUtf8(c.text));
        }
    }
}

TEST(RemoteTimes, LongAndSortTextsWithOffsetAndYearCorrection)
{
    if (!french())
        GTEST_SKIP() << "expected texts are French";
    const QDate today(2005, 6, 1);
    const struct {
        const char* utc;
        int offset;
        QDate today;
        bool yearGuessed;
        const char* longText;
        // The offset, in hours, is added to the UTC time. For example, 01:30 with an offset of -3
        // gives 22:30 on the day before, and 23:00 on Dec 31 with +2 moves into the next year.
        const char* sortText;
    } cases[] = {
        {"2005-03-14 23:30", 1, today, false, "mardi 15 mars 2005  00:30", "2005/03/15 00:30"},
        {"2005-03-15 01:30", -3, today, false, "lundi 14 mars 2005  22:30", "2005/03/14 22:30"},
        {"2004-12-31 23:00", 2, today, false, "samedi 1 janvier 2005  01:00", "2005/01/01 01:00"},
        {"2005-03-15 10:00", 0, today, false, "mardi 15 mars 2005  10:00", "2005/03/15 10:00"},
        // A year-less listing line placed today's file a year back.
        {"2004-06-01 08:00", 0, today, true, "mercredi 1 juin 2005  08:00", "2005/06/01 08:00"},
        // An exact time one year old keeps its year.
        {"2004-06-01 08:00", 0, today, false, "mardi 1 juin 2004  08:00", "2004/06/01 08:00"},
        {"2004-05-31 08:00", 0, today, true, "lundi 31 mai 2004  08:00", "2004/05/31 08:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utc);
        QDateTime utc = QDateTime::fromString(QString::fromLatin1(c.utc), QStringLiteral("yyyy-MM-dd HH:mm"));
        // fromString gives a local time; the time is set to UTC so that it means the time the
        // listing gave.
        utc.setTimeSpec(Qt::UTC);
        const RemoteTimeTexts texts = RemoteFileTimeTexts(utc, c.offset, c.today, c.yearGuessed);
        EXPECT_EQ(texts.longText, QString::fromUtf8(c.longText));
        EXPECT_EQ(texts.sortText, QString::fromUtf8(c.sortText));
    }
    // The short date is taken straight from the UTC date, with no offset applied.
    EXPECT_EQ(FormatRemoteDate(QDateTime(QDate(2005, 3, 14), QTime(23, 30), Qt::UTC)), QStringLiteral("14/03/2005"));
}

} // namespace sauvnet
