#include "store/zip/GrowingArchive.h"
#include "store/zip/ZipArchive.h"
#include "store/zip/tests/ZipFixtures.h"

#include "testsupport/TempDir.h"

#include <QDir>
#include <QRandomGenerator>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <unistd.h>

namespace sauvnet {

namespace {

const QString kPassword = QStringLiteral("Suivi7P00123");

// Everything the reader gets until the end or a failure; nullopt on a failure.
std::optional<QByteArray> readToEnd(GrowingArchive& growing)
{
    QByteArray bytes;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = growing.read(bytes.size(), buffer, sizeof buffer, 10);
        if (n == GrowingArchive::kWaitLonger)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return bytes;
        bytes.append(buffer, n);
    }
}

} // namespace

// A reader on another thread gets exactly the archive that lands on the disk, whatever
// the members (stored, deflated whole or in pieces, empty) and the cipher.
TEST(GrowingArchive, AReaderGetsTheArchiveAsItIsWritten)
{
    QByteArray scan(700 * 1024, Qt::Uninitialized);
    QRandomGenerator random(5);
    for (char& c : scan)
        c = char(random.bounded(256));
    for (ZipEncryption encryption : {ZipEncryption::Traditional, ZipEncryption::Aes256}) {
        const TempDir dir;
        dir.write("Dossier/Scan.pdf", scan);
        dir.write("Dossier/Ecri2025.dat", QByteArray("00123 VENTE 706000 1250,00\r\n").repeated(400000));
        dir.write("Dossier/Vide.dat", {});
        GrowingArchive growing;
        auto reader = std::async(std::launch::async, [&growing] { return readToEnd(growing); });
        ASSERT_EQ(ZipAdd(dir.file("Temp.zip"), dir.file("Dossier/*.*"), kPassword, encryption, {}, {}, &growing).status,
                  ZipStatus::Ok);
        const std::optional<QByteArray> streamed = reader.get();
        ASSERT_TRUE(streamed);
        EXPECT_EQ(*streamed, dir.read("Temp.zip"));
        EXPECT_EQ(growing.completeSize(), streamed->size());
        EXPECT_EQ(ZipVerifyWhole(dir.file("Temp.zip"), kPassword).status, ZipStatus::Ok);
    }
}

// An add that stops, early or midway, stops the reader too and leaves no file behind.
TEST(GrowingArchive, AFailedOrCancelledAddStopsTheReader)
{
    struct Case {
        const char* what;
        QString pattern;
        bool cancel;
        ZipStatus expected;
    };
    const TempDir dir;
    dir.write("Dossier/Ecri2025.dat", QByteArray("00123 VENTE 706000 1250,00\r\n").repeated(400000));
    dir.write("Dossier/Banque.dat", "banque");
    dir.write("Unsafe/Bad\x01name.dat", "x");
    const Case cases[] = {
        {"nothing to pack", dir.file("Absent/*.*"), false, ZipStatus::NoMatch},
        {"a name a restore could not bring back", dir.file("Unsafe/*.*"), false, ZipStatus::UnsafeNames},
        {"cancelled midway", dir.file("Dossier/*.*"), true, ZipStatus::Cancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GrowingArchive growing;
        auto reader = std::async(std::launch::async, [&growing] { return readToEnd(growing); });
        // Cancelled once the first member is final, which the reader may have sent.
        bool raised = false;
        const auto cancelled = [&] {
            char byte;
            return raised = raised || (c.cancel && growing.read(0, &byte, 1, 0) == 1);
        };
        EXPECT_EQ(
            ZipAdd(dir.file("Temp.zip"), c.pattern, kPassword, ZipEncryption::Traditional, {}, cancelled, &growing)
                .status,
            c.expected);
        EXPECT_EQ(reader.get(), std::nullopt);
        EXPECT_TRUE(growing.hasFailed());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

// Bytes said to be final are the only ones read; a writer that goes back over them
// spoils what a reader may already have sent.
TEST(GrowingArchive, OnlyFinalBytesAreReadAndGoingBackOverThemFails)
{
    const TempDir dir;
    const QByteArray path = QFile::encodeName(dir.file("part"));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "0123456789", 10), 10);
    GrowingArchive growing;
    growing.opened(fd);
    char buffer[16];
    EXPECT_EQ(growing.read(0, buffer, sizeof buffer, 1), GrowingArchive::kWaitLonger);
    growing.finalUpTo(4);
    ASSERT_EQ(growing.read(0, buffer, sizeof buffer, 1), 4);
    EXPECT_EQ(QByteArray(buffer, 4), "0123");
    EXPECT_EQ(growing.read(4, buffer, sizeof buffer, 1), GrowingArchive::kWaitLonger);
    EXPECT_EQ(growing.completeSize(), -1);
    growing.committed(10);
    EXPECT_EQ(growing.read(4, buffer, sizeof buffer, 1), 6);
    EXPECT_EQ(growing.read(10, buffer, sizeof buffer, 1), 0);
    growing.failed();
    EXPECT_EQ(growing.read(0, buffer, sizeof buffer, 1), -1);
    ::close(fd);
}

} // namespace sauvnet
