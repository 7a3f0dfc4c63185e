// FtpSession against the pyftpdlib fixture: every test has its own account and folders.
#include "store/RemoteLayout.h"
#include "store/tests/StoreTestSupport.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QThread>
#include <filesystem>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {

// Remote path of the folder that fx.agaFolder("AGA28") holds on disk, so files written locally
// appear under it.
const QString kAga = QStringLiteral("/BilvaronBAK/AGA28");

// Joins a file name to kAga, e.g. "P00001-X.zip" gives "/BilvaronBAK/AGA28/P00001-X.zip".
QString remote(const QString& name)
{
    return kAga + QLatin1Char('/') + name;
}

} // namespace

TEST(FtpSession, LogsInAndReportsTheLoginDirectory)
{
    const struct {
        const char* kind;
        const char* cwd;
    } cases[] = {{"rw", ""}, {"sub", "/home/user"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const FtpFixture fx = FtpFixture::forTest(QString::fromLatin1(c.kind));
        auto session = SessionFor(fx);
        ASSERT_TRUE(session->login()) << session->lastError().toStdString();
        EXPECT_EQ(GetFtpCurrentDir(*session), QString::fromLatin1(c.cwd));
        // Names built on the login directory reach the files under it.
        WriteLocal(fx.agaFolder(QStringLiteral("AGA28")) + QStringLiteral("/P00001-X.zip"), "abc");
        EXPECT_EQ(GetRemoteFileSize(*session, GetFtpCurrentDir(*session) + remote(QStringLiteral("P00001-X.zip"))), 3);
    }
}

TEST(FtpSession, AFailedLoginSaysWhy)
{
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"));
    QTcpServer closed; // a port that was free a moment ago: refused
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString closedPort = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
    // Closed before use, so the connection attempt gets a refusal at once instead of waiting for a
    // time-out.
    closed.close();
    const struct {
        QString server;
        QString user;
        QString password;
        FtpFailure kind;
        const char* says;
    } cases[] = {
        {fx.server, fx.user, QStringLiteral("wrong"), FtpFailure::LoginRefused, "mot de passe"},
        {fx.server, QStringLiteral("nobody"), fx.password, FtpFailure::LoginRefused, "Réponse du serveur : 530"},
        {QStringLiteral("serveur-inconnu.invalid"), fx.user, fx.password, FtpFailure::UnknownHost, "inconnu"},
        {closedPort, fx.user, fx.password, FtpFailure::ConnectionRefused, "refuse la connexion"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        FtpSession session(c.server, c.user, c.password, TestOptions());
        EXPECT_FALSE(session.login());
        EXPECT_EQ(session.lastFailure(), c.kind);
        // The cause shown to the user gives the reason in French, e.g. quoting the server's 530
        // reply for an unknown user.
        EXPECT_TRUE(session.failureCause().contains(QString::fromUtf8(c.says))) << session.failureCause().toStdString();
    }
}

TEST(FtpSession, LooksUpSizeAndTimeOfOneFile)
{
    // Servers without MDTM or SIZE, or denying them: the folder's listing tells.
    for (const char* kind : {"rw", "nomdtm", "nosize", "denymdtm", "denysize"}) {
        SCOPED_TRACE(kind);
        const FtpFixture fx = FtpFixture::forTest(QString::fromLatin1(kind));
        // A neighbour with a similar name; the 1500-byte size asserted below proves the lookup
        // matched the exact name, not this 10-byte file.
        WriteLocal(fx.agaFolder(QStringLiteral("AGA28")) + QStringLiteral("/P00123-DUPONT.zip"), RandomBytes(1500));
        WriteLocal(fx.agaFolder(QStringLiteral("AGA28")) + QStringLiteral("/P00123-DUPONT-tp.zip"), RandomBytes(10));
        auto session = SessionFor(fx);
        ASSERT_TRUE(session->login());

        const auto info = session->fileInfo(remote(QStringLiteral("P00123-DUPONT.zip")));
        ASSERT_TRUE(info);
        EXPECT_EQ(info->size, 1500);
        ASSERT_TRUE(info->lastWrite.isValid());
        // Just written, so the server's time must be within a minute of now, in UTC.
        EXPECT_LE(qAbs(info->lastWrite.secsTo(QDateTime::currentDateTimeUtc())), 60);
        const auto texts =
            GetRemoteFileTimes(*session, remote(QStringLiteral("P00123-DUPONT.zip")), 1, QDate::currentDate());
        ASSERT_TRUE(texts);
        // The sort text begins with the date, as yyyy/MM/dd, of the file time moved 3600 seconds
        // ahead.
        EXPECT_TRUE(
            texts->sortText.startsWith(info->lastWrite.addSecs(3600).date().toString(QStringLiteral("yyyy/MM/dd "))))
            << texts->sortText.toStdString();
        EXPECT_FALSE(texts->longText.isEmpty());

        // A missing file, a file in a missing folder, and a folder itself: each gives size -1 and
        // no times.
        const QString missing[] = {remote(QStringLiteral("P00999-ABSENT.zip")),
                                   QStringLiteral("/BilvaronBAK/AGA99/P00123-DUPONT.zip"), kAga};
        for (const QString& path : missing) {
            SCOPED_TRACE(path.toStdString());
            EXPECT_EQ(GetRemoteFileSize(*session, path), -1);
            EXPECT_FALSE(GetRemoteFileTimes(*session, path, 1, QDate::currentDate()));
        }
    }
}

TEST(FtpSession, UploadsAndDownloadsByteIdenticalIn128ByteChunks)
{
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"));
    auto session = SessionFor(fx);
    ASSERT_TRUE(session->login());
    // Sizes: empty, under one chunk, exactly three chunks, and 300001, which is 2343 full chunks
    // of 128 bytes plus a 97-byte tail.
    for (const qsizetype size : {qsizetype(0), qsizetype(100), qsizetype(3 * 128), qsizetype(300001)}) {
        SCOPED_TRACE(size);
        const QByteArray data = RandomBytes(size);
        QBuffer source;
        source.setData(data);
        source.open(QIODevice::ReadOnly);
        ChunkLog up;
        ASSERT_TRUE(session->upload(remote(QStringLiteral("P00001-UP.zip")), source, up.fn()))
            << session->lastError().toStdString();
        // The server's copy on disk matches the source byte for byte.
        EXPECT_EQ(ReadLocal(fx.agaFolder(QStringLiteral("AGA28")) + QStringLiteral("/P00001-UP.zip")), data);
        EXPECT_EQ(up.total(), size);
        // Only whole chunks are counted, so the tail may come in smaller pieces; e.g. 384 bytes
        // must give three 128-byte chunks.
        EXPECT_EQ(up.sizes.count(qint64(128)), size / 128);

        QBuffer target;
        target.open(QIODevice::WriteOnly);
        ChunkLog down;
        ASSERT_TRUE(session->download(remote(QStringLiteral("P00001-UP.zip")), target, size, down.fn()));
        EXPECT_EQ(target.data(), data);
        // The download reports the same chunk sizes as the upload of the same data.
        EXPECT_EQ(down.sizes, up.sizes);
    }
}

// Also on a server that denies SIZE, which libcurl would ask before each download.
TEST(FtpSession, DownloadOfAnyOtherSizeThanListedFailsWithoutWritingTheExcess)
{
    for (const char* kind : {"rw", "denysize"}) {
        SCOPED_TRACE(kind);
        const FtpFixture fx = FtpFixture::forTest(QString::fromLatin1(kind));
        const QByteArray data = RandomBytes(1000);
        WriteLocal(fx.agaFolder(QStringLiteral("AGA28")) + QStringLiteral("/P00001-X.zip"), data);
        auto session = SessionFor(fx);
        ASSERT_TRUE(session->login());
        // expected is the size the caller believes the file has, and from skips that many bytes.
        // Sizes 600 and 2000 differ from the 1000 stored and must fail; with -1 the full 1000
        // bytes are accepted.
        const struct {
            qint64 expected;
            qint64 from; // a resumed download
            bool ok;
        } cases[] = {{1000, 0, true}, {1000, 400, true}, {600, 0, false}, {2000, 0, false}, {-1, 0, true}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.expected);
            SCOPED_TRACE(c.from);
            QBuffer target;
            target.open(QIODevice::WriteOnly);
            EXPECT_EQ(session->download(remote(QStringLiteral("P00001-X.zip")), target, c.expected, {}, c.from), c.ok);
            if (c.ok) {
                // A resume from 400 receives only the last 600 bytes.
                EXPECT_EQ(target.data(), data.mid(c.from));
            } else {
                // A failed download leaves a prefix of the file, never longer than the expected
                // size or the file's size: with expected 600, at most 600 bytes.
                EXPECT_TRUE(data.startsWith(target.data()));
                EXPECT_LE(target.data().size(), qMin<qint64>(c.expected, data.size()));
            }
        }
        // The session is still usable afterwards.
        EXPECT_EQ(GetRemoteFileSize(*session, remote(QStringLiteral("P00001-X.zip"))), 1000);
    }
}

// Under a cap, the bytes moved never run ahead of the cap's pace by more than the one
// buffer libcurl takes at once, in either direction.
TEST(FtpSession, ACapHoldsBothDirectionsToItsRate)
{
    // Cap of 65536 bytes per second; one buffer is 147456 bytes (128 KiB plus 16 KiB).
    constexpr qint64 kCap = 64 * 1024;
    constexpr qint64 kOneBuffer = 128 * 1024 + 16 * 1024;
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"));
    FtpOptions options = TestOptions();
    options.rateCap = kCap;
    FtpSession session(fx.server, fx.user, fx.password, options);
    ASSERT_TRUE(session.login());
    // 192 KiB takes about three seconds each way at the cap.
    const QByteArray data = RandomBytes(192 * 1024);
    QElapsedTimer clock;
    qint64 moved = 0;
    qint64 mostAhead = 0;
    const ChunkFn count = [&](qint64 n) {
        moved += n;
        // How far the bytes moved have run ahead of the cap's pace: e.g. 100000 bytes after 500 ms
        // is 100000 - 32768 = 67232 ahead.
        mostAhead = qMax(mostAhead, moved - kCap * clock.elapsed() / 1000);
        // Returning true lets the transfer continue.
        return true;
    };
    QBuffer source;
    source.setData(data);
    source.open(QIODevice::ReadOnly);
    clock.start();
    ASSERT_TRUE(session.upload(remote(QStringLiteral("P00001-CAP.zip")), source, count));
    EXPECT_LE(mostAhead, kOneBuffer);

    QBuffer target;
    target.open(QIODevice::WriteOnly);
    // Resets the count and the clock so the download is measured on its own.
    moved = mostAhead = 0;
    clock.restart();
    ASSERT_TRUE(session.download(remote(QStringLiteral("P00001-CAP.zip")), target, data.size(), count));
    EXPECT_LE(mostAhead, kOneBuffer);
    EXPECT_EQ(target.data(), data);
}

TEST(FtpSession, ChunkCallbackAbortsTheTransfer)
{
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"));
    WriteLocal(fx.agaFolder(QStringLiteral("AGA28")) + QStringLiteral("/P00001-X.zip"), RandomBytes(5000));
    auto session = SessionFor(fx);
    ASSERT_TRUE(session->login());
    ChunkLog log;
    log.abortAfter = 3;
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    // With abortAfter at 3 the download reports failure, and the log holds four chunk sizes.
    EXPECT_FALSE(session->download(remote(QStringLiteral("P00001-X.zip")), target, 5000, log.fn()));
    EXPECT_EQ(log.sizes.size(), 4);

    QBuffer source;
    source.setData(RandomBytes(5000));
    source.open(QIODevice::ReadOnly);
    log = ChunkLog{{}, 3};
    // The upload is stopped the same way.
    EXPECT_FALSE(session->upload(remote(QStringLiteral("P00002-Y.zip")), source, log.fn()));
}

TEST(FtpSession, DeletesAndRenames)
{
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"));
    const QString folder = fx.agaFolder(QStringLiteral("AGA28"));
    WriteLocal(folder + QStringLiteral("/P00001-NEW.zip"), "new");
    WriteLocal(folder + QStringLiteral("/P00001-OLD.zip"), "old");
    auto session = SessionFor(fx);
    ASSERT_TRUE(session->login());

    // On this server, renaming onto an existing file replaces it.
    EXPECT_TRUE(session->rename(remote(QStringLiteral("P00001-NEW.zip")), remote(QStringLiteral("P00001-OLD.zip"))));
    EXPECT_EQ(ReadLocal(folder + QStringLiteral("/P00001-OLD.zip")), "new");
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/P00001-NEW.zip")));
    // The source is gone now, so this rename fails.
    EXPECT_FALSE(session->rename(remote(QStringLiteral("P00001-NEW.zip")), remote(QStringLiteral("P00001-X.zip"))));

    EXPECT_TRUE(session->remove(remote(QStringLiteral("P00001-OLD.zip"))));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/P00001-OLD.zip")));
    // Removing a second time fails.
    EXPECT_FALSE(session->remove(remote(QStringLiteral("P00001-OLD.zip"))));
    // A failed command does not spoil the session.
    EXPECT_TRUE(session->list(kAga));
}

TEST(FtpSession, ReplaceWorksOnServersThatRefuseToRenameOverAFile)
{
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("norename"));
    const QString folder = fx.agaFolder(QStringLiteral("AGA28"));
    WriteLocal(folder + QStringLiteral("/P00001-NEW.zip"), "new");
    WriteLocal(folder + QStringLiteral("/P00001-OLD.zip"), "old");
    auto session = SessionFor(fx);
    ASSERT_TRUE(session->login());

    // This server refuses to rename over an existing file and leaves the target as it was.
    EXPECT_FALSE(session->rename(remote(QStringLiteral("P00001-NEW.zip")), remote(QStringLiteral("P00001-OLD.zip"))));
    EXPECT_EQ(ReadLocal(folder + QStringLiteral("/P00001-OLD.zip")), "old");
    // replace succeeds where rename did not: the target now holds the renamed file's bytes, and
    // the source is gone.
    EXPECT_TRUE(session->replace(remote(QStringLiteral("P00001-NEW.zip")), remote(QStringLiteral("P00001-OLD.zip"))));
    EXPECT_EQ(ReadLocal(folder + QStringLiteral("/P00001-OLD.zip")), "new");
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/P00001-NEW.zip")));
    // Nothing to rename: the target stays.
    EXPECT_FALSE(session->replace(remote(QStringLiteral("P00001-NEW.zip")), remote(QStringLiteral("P00001-OLD.zip"))));
    EXPECT_EQ(ReadLocal(folder + QStringLiteral("/P00001-OLD.zip")), "new");
}

// Each failure ends as a failure of that operation, never as a success.
TEST(FtpSession, FailuresAreReportedAsFailures)
{
    // 5000 bytes, so a cut after 1000 bytes comes in the middle of the transfer.
    const QByteArray data = RandomBytes(5000);
    const auto upload = [&](FtpSession& s, const QString& path) {
        QBuffer source;
        source.setData(data);
        source.open(QIODevice::ReadOnly);
        return s.upload(path, source, {});
    };
    const auto download = [&](FtpSession& s, const QString& path) {
        QBuffer target;
        target.open(QIODevice::WriteOnly);
        return s.download(path, target, data.size(), {});
    };
    // Each case pairs a fixture kind with one operation that must fail.
    const struct {
        const char* what;
        const char* kind;
        std::function<bool(FtpSession&)> op;
    } cases[] = {
        {"upload to a missing folder", "rw",
         [&](FtpSession& s) { return upload(s, QStringLiteral("/BilvaronBAK/AGA99/P00001-X.zip")); }},
        {"list a missing folder", "rw",
         [&](FtpSession& s) { return s.list(QStringLiteral("/BilvaronBAK/AGA99")).has_value(); }},
        {"download a missing file", "rw",
         [&](FtpSession& s) { return download(s, remote(QStringLiteral("P00009-NONE.zip"))); }},
        {"delete a missing file", "rw",
         [&](FtpSession& s) { return s.remove(remote(QStringLiteral("P00009-NONE.zip"))); }},
        {"upload cut after 1000 bytes", "drop1000",
         [&](FtpSession& s) { return upload(s, remote(QStringLiteral("P00001-X.zip"))); }},
        {"download cut after 1000 bytes", "drop1000",
         [&](FtpSession& s) { return download(s, remote(QStringLiteral("P00002-Y.zip"))); }},
        {"upload read-only", "ro", [&](FtpSession& s) { return upload(s, remote(QStringLiteral("P00001-X.zip"))); }},
        {"delete read-only", "ro", [&](FtpSession& s) { return s.remove(remote(QStringLiteral("P00002-Y.zip"))); }},
        {"rename read-only", "ro",
         [&](FtpSession& s) {
             return s.rename(remote(QStringLiteral("P00002-Y.zip")), remote(QStringLiteral("P00003-Z.zip")));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FtpFixture fx =
            FtpFixture::forTest(QString::fromLatin1(c.kind), QStringLiteral("failures_") + QString::fromLatin1(c.kind));
        // Every case's server holds P00002-Y.zip, the existing file that the download, delete and
        // rename cases act on.
        WriteLocal(fx.agaFolder(QStringLiteral("AGA28")) + QStringLiteral("/P00002-Y.zip"), data);
        auto session = SessionFor(fx);
        ASSERT_TRUE(session->login());
        EXPECT_FALSE(c.op(*session));
        // A failure must also leave a message in lastError.
        EXPECT_FALSE(session->lastError().isEmpty());
    }
}

// A listing that fails says why, so that a list can tell "missing" from "cut short".
TEST(FtpSession, AFailedListingTellsWhy)
{
    const struct {
        const char* what;
        const char* kind;
        const char* folder;
        qint64 cap;
        FtpSession::ListFailure failure;
    } cases[] = {
        {"folder missing", "rw", "/BilvaronBAK/AGA99", 1 << 20, FtpSession::ListFailure::FolderMissing},
        {"data connection cut", "drop200", "/BilvaronBAK/AGA28", 1 << 20, FtpSession::ListFailure::Interrupted},
        {"listing longer than allowed", "rw", "/BilvaronBAK/AGA28", 200, FtpSession::ListFailure::TooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FtpFixture fx =
            FtpFixture::forTest(QString::fromLatin1(c.kind), QStringLiteral("listing_") + QString::fromLatin1(c.kind));
        // Forty files, P00000-NOM.zip to P00039-NOM.zip, make the listing longer than the 200-byte
        // cap of the third case.
        for (int i = 0; i < 40; ++i)
            WriteLocal(fx.agaFolder(QStringLiteral("AGA28"))
                           + QStringLiteral("/P%1-NOM.zip").arg(i, 5, 10, QLatin1Char('0')),
                       "x");
        FtpOptions options = TestOptions();
        options.maxListingBytes = c.cap;
        FtpSession session(fx.server, fx.user, fx.password, options);
        ASSERT_TRUE(session.login());
        // list returns no value, and lastListFailure tells which of the three failures it was.
        EXPECT_FALSE(session.list(QString::fromLatin1(c.folder)));
        EXPECT_EQ(session.lastListFailure(), c.failure);
        EXPECT_TRUE(session.list(QStringLiteral("/BilvaronBAK/AGA00"))); // the next listing starts afresh
        EXPECT_EQ(session.lastListFailure(), FtpSession::ListFailure::None);
    }
}

TEST(FtpSession, WindowsAnsiTitleRoundTrip)
{
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"));
    auto session = SessionFor(fx);
    ASSERT_TRUE(session->login());
    // Builds the path from an empty base, folder AGA28, P00123 and the accented title; the file
    // lands in AGA28 as P00123-Société Générale.zip.
    const QString path = BackupArchivePath(QString(), QStringLiteral("AGA28"), QStringLiteral("P00123"),
                                           QStringLiteral("Société Générale"));
    QBuffer source;
    source.setData("zip");
    source.open(QIODevice::ReadOnly);
    ASSERT_TRUE(session->upload(path, source, {}));

    const std::string onDisk =
        fx.agaFolder(QStringLiteral("AGA28")).toStdString() + "/P00123-Soci\xE9t\xE9 G\xE9n\xE9rale.zip";
    EXPECT_TRUE(std::filesystem::exists(onDisk));
    const auto entries = session->list(kAga);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1);
    // The listing turns those bytes back into the accented title.
    EXPECT_EQ(entries->first().name, QStringLiteral("P00123-Société Générale.zip"));
    EXPECT_EQ(GetRemoteFileSize(*session, path), 3);
    EXPECT_TRUE(session->remove(path));
    EXPECT_FALSE(std::filesystem::exists(onDisk));
}

TEST(FtpSession, RetriesOnceWhenTheServerClosedTheIdleConnection)
{
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("idle"));
    WriteLocal(fx.agaFolder(QStringLiteral("AGA28")) + QStringLiteral("/P00001-X.zip"), "abc");
    auto session = SessionFor(fx);
    ASSERT_TRUE(session->login());
    // Waits 1.5 s, long enough for this server to close the idle connection; the size query must
    // still succeed on a retry.
    QThread::msleep(1500);
    EXPECT_EQ(GetRemoteFileSize(*session, remote(QStringLiteral("P00001-X.zip"))), 3)
        << session->lastError().toStdString();
}

TEST(FtpSession, SilentServerTimesOut)
{
    QTcpServer silent; // the kernel accepts connections; nobody ever answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    int idleCalls = 0;
    FtpSession session(QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()), QStringLiteral("u"),
                       QStringLiteral("p"), FtpOptions{FtpTimeouts{2, 2}, [&idleCalls] { ++idleCalls; }});
    EXPECT_FALSE(session.login());
    // Given up by the session's own time-out (CURLE_OPERATION_TIMEDOUT), not by a refusal.
    EXPECT_TRUE(session.lastError().contains(QStringLiteral("(28, reply 0)"))) << session.lastError().toStdString();
    EXPECT_EQ(session.lastFailure(), FtpFailure::TimedOut);
    EXPECT_TRUE(session.failureCause().contains(QStringLiteral("ne répond plus")))
        << session.failureCause().toStdString();
    EXPECT_GT(idleCalls, 0); // the window could repaint while waiting
}

} // namespace sauvnet
