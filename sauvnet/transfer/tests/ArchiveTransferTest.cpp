// The two transfers of a work archive: 128-byte accounting with its texts, the caption
// given back, a short download refused.
#include "transfer/ArchiveTransfer.h"
#include "store/FtpSession.h"
#include "store/RemoteLookup.h"
#include "testsupport/transfer/BackupStation.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {
// Timeouts of 3 and 3 seconds; a failed login is only reported, so the test goes on to its own
// failing assertion.
std::unique_ptr<FtpSession> loggedIn(const FtpFixture& fx)
{
    auto session = std::make_unique<FtpSession>(fx.server, fx.user, fx.password, FtpOptions{FtpTimeouts{3, 3}, {}});
    EXPECT_TRUE(session->login());
    return session;
}
const QString kRemote = QStringLiteral("/BilvaronBAK/AGA28/P00123-DUPONT.zip");
// Group and other read and write bits; a downloaded work archive must carry none of them.
constexpr QFile::Permissions kOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
} // namespace

TEST(ArchiveTransfer, CountsChunksOf128BytesBothWays)
{
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"));
    BackupStation st(fx);
    const QByteArray bytes = QByteArray("0123456789").repeated(30); // 300 bytes: 128, 128, 44
    st.program.write(QStringLiteral("Temp.zip"), bytes);
    struct Case {
        const char* word;
        bool upload;
    };
    // The same 300 bytes go up, then come back down; each word is the caption's stem, completed by
    // "é"/"és" for the upload or "u"/"us" for the download.
    for (const Case& c : {Case{"envoy", true}, Case{"reç", false}}) {
        SCOPED_TRACE(c.word);
        st.resetDoubles();
        auto session = loggedIn(fx);
        const WorkflowPorts ports = st.ports();
        ASSERT_TRUE(c.upload ? UploadArchive(*session, ports, st.state.files().workArchive(), kRemote).sent
                             : DownloadArchive(*session, ports, kRemote, 300, st.state.files().workArchive())
                                   == DownloadResult::Ok);
        const QString w = QString::fromUtf8(c.word);
        // Only changed texts are recorded, and the caption lags one chunk behind the label: 128 of
        // 300 is 42.67%, shown as 43 on the label while the caption still says 0%; 256 is 85.33%,
        // shown as 85 while the caption moves to 43%; after the last 44 bytes the label reads 100%
        // and the caption returns to the title.
        EXPECT_EQ(st.view.captions, (QStringList{"Transfert: 0% " + w + (c.upload ? "é" : "u"),
                                                 "Transfert: 43% " + w + (c.upload ? "és" : "us"),
                                                 "Transfert: 85% " + w + (c.upload ? "és" : "us"), st.state.AppTitle}));
        EXPECT_EQ(st.view.labels[0],
                  (QStringList{"", "43%  (128 octets de 300 octets)", "85%  (256 octets de 300 octets)",
                               "100%  (300 octets de 300 octets)"}));
        // Rate and remaining time stay "N/A" because they start only from the third second, long
        // after this transfer is over.
        EXPECT_EQ(st.view.labels[1], QStringList{"N/A"});
        EXPECT_EQ(st.view.gauge, (QList<int>{43, 85, 100}));
        EXPECT_EQ(st.program.read(QStringLiteral("Temp.zip")), bytes);
        if (!c.upload) {
            // Only a download creates the work archive, so only there are its permissions checked.
            EXPECT_EQ(QFile::permissions(st.state.files().workArchive()) & kOthers, QFile::Permissions());
        }
        // Temp.zip is rewritten with the original bytes so that the next case starts from the same
        // file.
        QFile::remove(st.state.files().workArchive());
        st.program.write(QStringLiteral("Temp.zip"), bytes);
    }
    EXPECT_EQ(st.remoteNames(), QStringList{"P00123-DUPONT.zip"});
}

TEST(ArchiveTransfer, ACutTransferGoesOnFromWhereItStoppedToTheSameBytes)
{
    // Every data connection of this account is cut after 20,000 bytes: three attempts.
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("drop20000"));
    BackupStation st(fx);
    QByteArray bytes(50000, Qt::Uninitialized);
    // Filled by a fixed formula, so a resumed transfer that repeated or skipped bytes would
    // compare unequal.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7919) >> 3);
    for (bool upload : {true, false}) {
        SCOPED_TRACE(upload ? "upload" : "download");
        st.resetDoubles();
        auto session = loggedIn(fx);
        if (upload) {
            st.program.write(QStringLiteral("Temp.zip"), bytes);
            ASSERT_TRUE(UploadArchive(*session, st.ports(), st.state.files().workArchive(), kRemote).sent)
                << session->lastError().toStdString();
            QFile stored(st.remoteArchive());
            ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
            EXPECT_EQ(stored.readAll(), bytes);
            EXPECT_EQ(st.remoteNames(), QStringList{"P00123-DUPONT.zip"});
        } else {
            // Without an old Temp.zip, the download has to produce the whole file itself.
            QFile::remove(st.state.files().workArchive());
            ASSERT_EQ(DownloadArchive(*session, st.ports(), kRemote, bytes.size(), st.state.files().workArchive()),
                      DownloadResult::Ok);
            EXPECT_EQ(st.program.read(QStringLiteral("Temp.zip")), bytes);
        }
        // The display went back to where the server stood, never past the end.
        EXPECT_EQ(*std::max_element(st.view.gauge.begin(), st.view.gauge.end()), 100);
        EXPECT_EQ(st.view.gauge.last(), 100);
        EXPECT_EQ(st.view.captions.last(), st.state.AppTitle);
    }
}

// The kernel takes a small archive whole in an instant; the gauge must still follow the
// server, at most its receive buffer ahead (48 KB, an eighth of this archive).
TEST(ArchiveTransfer, OnASlowLineTheGaugeFollowsWhatTheServerHolds)
{
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("slow"));
    BackupStation st(fx);
    constexpr qint64 kSize = 384 * 1024;
    QByteArray bytes(kSize, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7919) >> 5);
    st.program.write(QStringLiteral("Temp.zip"), bytes);
    const QDir folder(fx.agaFolder(QStringLiteral("AGA28")));
    int furthestAhead = 0; // percentage points between the gauge and the server's copy
    // On each yield, the size of the first file in the AGA folder, hidden ones included, is taken
    // as what the server holds, and the gauge's lead over it in points is tracked.
    st.view.onYield = [&] {
        const QFileInfoList uploads = folder.entryInfoList(QDir::Files | QDir::Hidden);
        // Before any file appears the server holds 0 bytes.
        const qint64 held = uploads.isEmpty() ? 0 : uploads.first().size();
        if (!st.view.gauge.isEmpty())
            furthestAhead = qMax(furthestAhead, st.view.gauge.last() - int(held * 100 / kSize));
    };
    FtpSession session(fx.server, fx.user, fx.password, FtpOptions{FtpTimeouts{3, 10}, {}});
    ASSERT_TRUE(session.login());
    ASSERT_TRUE(UploadArchive(session, st.ports(), st.state.files().workArchive(), kRemote).sent)
        << session.lastError().toStdString();
    EXPECT_EQ(st.view.gauge.last(), 100);
    // 48 KB of 384 KB is 12.5 points, so a gauge at most one receive buffer ahead stays within 13.
    EXPECT_LE(furthestAhead, 13);
}

TEST(ArchiveTransfer, DownloadOfAnyOtherSizeThanListedIsAFailure)
{
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"));
    BackupStation st(fx);
    QFile remote(st.remoteArchive());
    ASSERT_TRUE(remote.open(QIODevice::WriteOnly));
    remote.write(QByteArray(1000, 'x'));
    remote.close();
    struct Case {
        const char* what;
        QString path;
        qint64 listed;
        DownloadResult expected;
    };
    // The server file holds 1000 bytes: a listed size of 1500, 600 or -1, or a path that does not
    // exist, must end as Interrupted, and a listed size of 0x100000000 bytes (4 GiB) as TooLarge.
    const Case cases[] = {
        {"server file shorter than listed", kRemote, 1500, DownloadResult::Interrupted},
        {"server file longer than listed", kRemote, 600, DownloadResult::Interrupted},
        {"not listed", kRemote, -1, DownloadResult::Interrupted},
        {"missing file", QStringLiteral("/BilvaronBAK/AGA28/P99999-AUTRE.zip"), 1000, DownloadResult::Interrupted},
        {"more than an archive can hold", kRemote, 0x100000000LL, DownloadResult::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        st.resetDoubles();
        // A stale Temp.zip is placed first to show that a failed download leaves none behind,
        // neither the old one nor a partial one.
        st.program.write(QStringLiteral("Temp.zip"), "stale");
        auto session = loggedIn(fx);
        EXPECT_EQ(DownloadArchive(*session, st.ports(), c.path, c.listed, st.state.files().workArchive()), c.expected);
        EXPECT_FALSE(st.tempZipExists());
        if (c.expected == DownloadResult::Interrupted) {
            EXPECT_EQ(st.view.captions.last(), st.state.AppTitle);
        }
    }
}

TEST(ArchiveTransfer, UploadReplacesOnlyOnceTheArchiveTestPassed)
{
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"));
    BackupStation st(fx);
    QFile previous(st.remoteArchive());
    ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
    previous.write("previous backup");
    previous.close();
    st.program.write(QStringLiteral("Temp.zip"), QByteArray(1000, 'n'));
    // The failing case runs first, so the passing case uploads over the same untouched previous
    // backup.
    for (bool passes : {false, true}) {
        SCOPED_TRACE(passes);
        auto session = loggedIn(fx);
        bool asked = false;
        // The callback stands for the archive test; its answer alone decides whether the upload
        // counts as sent and replaces the previous backup.
        EXPECT_EQ(UploadArchive(*session, st.ports(), st.state.files().workArchive(), kRemote,
                                [&] {
                                    asked = true;
                                    return passes;
                                })
                      .sent,
                  passes);
        EXPECT_TRUE(asked);
        EXPECT_EQ(st.remoteNames(), QStringList{"P00123-DUPONT.zip"}); // no hidden upload left
        QFile kept(st.remoteArchive());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), passes ? QByteArray(1000, 'n') : QByteArray("previous backup"));
    }
}

} // namespace sauvnet
