// Both dossier lists read the same way from servers with MLSD, with Unix LIST only and
// with DOS/IIS LIST only.
#include "store/RemoteLayout.h"
#include "store/tests/StoreTestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {

// The parameter names one of the fixture's server accounts.
class RemoteListing : public ::testing::TestWithParam<const char*> {};

// Keeps only the entries that keep accepts, writes each as "number|title|size text" and sorts the
// rows, so the server's order does not matter. Each kept time must be within two minutes of now,
// because the files were just written.
QStringList describe(const QList<RemoteEntry>& entries, std::optional<ListedDossier> (*keep)(const RemoteEntry&))
{
    QStringList rows;
    for (const RemoteEntry& entry : entries) {
        if (const auto d = keep(entry)) {
            rows << QStringLiteral("%1|%2|%3").arg(d->number, d->title, RemoteSizeKoText(d->size));
            EXPECT_LE(qAbs(d->lastWrite.secsTo(QDateTime::currentDateTimeUtc())), 120) << rows.last().toStdString();
        }
    }
    rows.sort();
    return rows;
}

} // namespace

TEST_P(RemoteListing, KeepsTheDossierArchivesOfBothLists)
{
    const FtpFixture fx = FtpFixture::forTest(QString::fromLatin1(GetParam()));
    const QString folder = fx.agaFolder(QStringLiteral("AGA10"));
    const struct {
        const char* name;
        qsizetype size;
    } files[] = {{"P00123-DUPONT SA.zip", 100}, {"P00123-DUPONT SA-tp.zip", 0}, {"S00042-A.B.zip", 1572864},
                 {"p00001-lower.zip", 10},      {"X00002-other.zip", 10},       {"readme.txt", 10}};
    for (const auto& f : files)
        WriteLocal(folder + QLatin1Char('/') + QString::fromLatin1(f.name), QByteArray(f.size, 'x'));
    QDir().mkpath(folder + QStringLiteral("/P00999-FOLDER"));

    auto session = SessionFor(fx);
    ASSERT_TRUE(session->login());
    const QString cwd = GetFtpCurrentDir(*session);
    const auto backups = FindRemoteFiles(*session, BackupListingPattern(cwd, QStringLiteral("AGA10")));
    const auto tampons = FindRemoteFiles(*session, TamponListingPattern(cwd, QStringLiteral("AGA10")));
    ASSERT_TRUE(backups && tampons) << session->lastError().toStdString();
    // All six files and the P00999-FOLDER directory match *.*, giving seven entries.
    EXPECT_EQ(backups->size(), 7);
    EXPECT_EQ(describe(*backups, BackupListEntry),
              (QStringList{QStringLiteral("P00123|DUPONT SA|1 Ko"), QStringLiteral("S00042|A.B|1\u202F536 Ko")}));
    // Only the -tp archive is listed as a tampon, and its zero bytes show as 0 Ko.
    EXPECT_EQ(describe(*tampons, TamponListEntry), QStringList{QStringLiteral("P00123|DUPONT SA|0 Ko")});

    const auto empty = FindRemoteFiles(*session, TamponListingPattern(cwd, QStringLiteral("AGA64")));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
    // An AGA folder that is not on the server makes the listing fail rather than come back empty,
    // unlike AGA64.
    EXPECT_FALSE(FindRemoteFiles(*session, BackupListingPattern(cwd, QStringLiteral("AGA99"))));
    // A refused destination lists nothing, not the root.
    EXPECT_FALSE(FindRemoteFiles(*session, BackupListingPattern(cwd, QStringLiteral(".."))));
}

INSTANTIATE_TEST_SUITE_P(Servers, RemoteListing, ::testing::Values("rw", "nomlsd", "dos", "sub"));

} // namespace sauvnet
