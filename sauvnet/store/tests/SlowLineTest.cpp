// Slow and dripping lines against the fixture's throttled accounts: an upload ends once the
// server has its bytes, the count never runs ahead of the server, a drip is given up, and
// the control connection is probed while it waits.
#include "store/tests/StoreTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {

const QString kAga = QStringLiteral("/BilvaronBAK/AGA28");

FtpOptions optionsWith(int stallSeconds, int floorSeconds)
{
    FtpOptions options = TestOptions();
    options.timeouts.stallSeconds = stallSeconds;
    options.timeouts.floorSeconds = floorSeconds;
    return options;
}

// The inodes of this process's sockets, to find its own lines in /proc/net/tcp.
QSet<QString> ownSocketInodes()
{
    QSet<QString> inodes;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::NoDotAndDotDot | QDir::System | QDir::Files)) {
        const QString target = QFileInfo(fds.filePath(fd)).symLinkTarget();
        if (target.contains(QStringLiteral("socket:[")))
            inodes.insert(target.section(u'[', 1).chopped(1));
    }
    return inodes;
}

// The timer of this process's connection to the port: "02:<ticks>" when a keepalive
// probe is due in that many clock ticks; empty when there is no such connection.
QString connectionTimer(quint16 port)
{
    const QSet<QString> inodes = ownSocketInodes();
    const QString remote = QStringLiteral(":%1").arg(port, 4, 16, QLatin1Char('0')).toUpper();
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QStringList cells = QString::fromLatin1(line).simplified().split(u' ');
        if (cells.size() > 9 && cells[2].endsWith(remote) && cells[3] == QLatin1String("01")
            && inodes.contains(cells[9]))
            return cells[5];
    }
    return {};
}

} // namespace

// All of a small file fits in the kernel's buffers at once: the upload must wait for the
// line rather than for the final reply, whose time-out (the stall time here) is shorter
// than the line needs. Meanwhile the count follows what the server holds.
TEST(SlowLine, AnUploadEndsOnceTheServerHasItAndItsCountNeverRunsAhead)
{
    constexpr qint64 kSize = 160 * 1024;
    constexpr qint64 kMargin = 48 * 1024; // the server's receive buffer and the chunk it reads
    const QByteArray data = RandomBytes(kSize);
    for (const bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "TLS" : "clear");
        const FtpFixture fx = FtpFixture::forTest(QStringLiteral("slow"), tls ? QStringLiteral("slowtls") : QString());
        FtpSession session(tls ? fx.tlsServer : fx.server, fx.user, fx.password, optionsWith(4, 60));
        ASSERT_TRUE(session.login());
        ASSERT_EQ(session.secured(), tls);
        const QString stored = fx.agaFolder(QStringLiteral("AGA28")) + QStringLiteral("/P00001-LENT.zip");
        qint64 counted = 0;
        qint64 furthestAhead = 0;
        const ChunkFn onChunk = [&](qint64 n) {
            counted += n;
            furthestAhead = qMax(furthestAhead, counted - QFileInfo(stored).size());
            return true;
        };
        QBuffer source;
        source.setData(data);
        source.open(QIODevice::ReadOnly);
        EXPECT_TRUE(session.upload(kAga + QStringLiteral("/P00001-LENT.zip"), source, onChunk))
            << session.lastError().toStdString();
        EXPECT_EQ(ReadLocal(stored), data);
        EXPECT_EQ(counted, kSize);
        EXPECT_LE(furthestAhead, kMargin);
    }
}

// A server that moves a few bytes a second is given up after the floor's window, with its
// cause, whether it lists, sends or receives.
TEST(SlowLine, ADripIsGivenUpWithItsCause)
{
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("drip"));
    const QByteArray data = RandomBytes(64 * 1024);
    WriteLocal(fx.agaFolder(QStringLiteral("AGA28")) + QStringLiteral("/P00002-GOUTTE.zip"), data);
    const struct {
        const char* what;
        std::function<bool(FtpSession&)> op;
    } cases[] = {
        {"listing",
         [](FtpSession& s) {
             const bool listed = s.list(kAga).has_value();
             EXPECT_EQ(s.lastListFailure(), FtpSession::ListFailure::TooSlow);
             return listed;
         }},
        {"download",
         [&](FtpSession& s) {
             QBuffer target;
             target.open(QIODevice::WriteOnly);
             return s.download(kAga + QStringLiteral("/P00002-GOUTTE.zip"), target, data.size(), {});
         }},
        {"upload",
         [&](FtpSession& s) {
             QBuffer source;
             source.setData(data);
             source.open(QIODevice::ReadOnly);
             return s.upload(kAga + QStringLiteral("/P00003-GOUTTE.zip"), source, {});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FtpSession session(fx.server, fx.user, fx.password, optionsWith(10, 2));
        ASSERT_TRUE(session.login());
        EXPECT_FALSE(c.op(session));
        EXPECT_EQ(session.lastFailure(), FtpFailure::TooSlow) << session.lastError().toStdString();
        EXPECT_TRUE(FtpFailureText({session.lastFailure(), {}, {}, {}}).contains(QStringLiteral("trop lentement")));
    }
}

// The control connection waits silently through a long upload: it is probed well within
// the minute, so that a router does not forget it before the final reply.
TEST(SlowLine, TheControlConnectionIsProbedWhileIdle)
{
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"));
    FtpSession session(fx.server, fx.user, fx.password, TestOptions());
    ASSERT_TRUE(session.login());
    const QString timer = connectionTimer(fx.server.section(u':', 1).toUShort());
    ASSERT_FALSE(timer.isEmpty()) << "no connection of ours to the fixture";
    EXPECT_TRUE(timer.startsWith(QStringLiteral("02:"))) << timer.toStdString(); // keepalive
    bool ok = false;
    const qint64 ticks = timer.mid(3).toLongLong(&ok, 16);
    EXPECT_TRUE(ok);
    EXPECT_LE(ticks, 60 * sysconf(_SC_CLK_TCK));
}

} // namespace sauvnet
