// Files of the program and dossier folders that are no plain files, or far too large.
#include "core/RegularFile.h"
#include "core/AnsiLines.h"
#include "core/IniFile.h"
#include "core/JobFile.h"
#include "core/ProgramFiles.h"
#include "core/ServerSettings.h"

#include "testsupport/Fifo.h"
#include "testsupport/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {

// A sparse file of `size` bytes whose first bytes are `start`.
QString sizedFile(const TempDir& dir, const QString& name, const QByteArray& start, qint64 size)
{
    // The file reaches its size through resize_file, so the bytes after `start` read as zeros.
    const QString path = dir.write(name, start);
    std::filesystem::resize_file(QFile::encodeName(path).toStdString(), std::uintmax_t(size));
    return path;
}

// Symbolic links are followed. A file longer than the cap returns its first cap bytes with
// TooLarge, so "abc" with cap 2 gives "ab". A missing path, or one below a regular file, is
// Absent. Folders, /dev/zero and FIFOs are NotRegular and return no bytes.
TEST(ReadRegularFile, OnlyRegularFilesUpToTheCap)
{
    TempDir dir;
    const QString fifo = dir.file("fifo");
    ASSERT_TRUE(MakeFifo(fifo));
    const QString small = dir.write("small", "abc");
    QFile::link(small, dir.file("link"));
    const struct {
        const char* what;
        QString path;
        qint64 cap;
        FileReadStatus status;
        QByteArray bytes;
    } cases[] = {
        {"small file", small, 3, FileReadStatus::Ok, "abc"},
        {"through a symbolic link", dir.file("link"), 3, FileReadStatus::Ok, "abc"},
        {"one byte over the cap", small, 2, FileReadStatus::TooLarge, "ab"},
        {"absent", dir.file("absent"), 10, FileReadStatus::Absent, {}},
        {"below a file", dir.file("small/x"), 10, FileReadStatus::Absent, {}},
        {"folder", dir.path(), 10, FileReadStatus::NotRegular, {}},
        {"endless device", QStringLiteral("/dev/zero"), 10, FileReadStatus::NotRegular, {}},
        {"FIFO", fifo, 10, FileReadStatus::NotRegular, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FileRead read;
        // Each read runs inside ReturnsDespiteFifo, and the assertion fails if the call does not
        // return.
        ASSERT_TRUE(ReturnsDespiteFifo(fifo, [&] { read = ReadRegularFile(c.path, c.cap); }));
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.bytes, c.bytes);
    }
}

// Each reader of the program folder's files, with a FIFO in place of its file.
TEST(ProgramFolderFiles, AFifoInPlaceOfAFileDoesNotBlock)
{
    // For each case a FIFO is put under the file's name and one reader is run. Each reader gives
    // its empty or unreadable result, and WriteIni leaves the FIFO where it was.
    const struct {
        const char* name;
        std::function<void(const TempDir&)> read;
    } cases[] = {
        {"Sauvnet.ini",
         [](const TempDir& d) { EXPECT_EQ(ReadIni(d.file("Sauvnet.ini"), "General", "DossierFTP"), ""); }},
        {"Sauvnet.ini",
         [](const TempDir& d) {
             WriteIni(d.file("Sauvnet.ini"), "General", "DossierFTP", "AGA28");
             EXPECT_FALSE(QFileInfo(d.file("Sauvnet.ini")).isFile()); // left as it was
         }},
        {"Sauvnet.tmp", [](const TempDir& d) { EXPECT_EQ(ReadJobMode(d.path()), -1); }},
        {"Sauvnet.tmp",
         [](const TempDir& d) {
             EXPECT_EQ(ReadJobLines(d.path(), 2), QStringList({"", ""}));
         }},
        {"Sauvnet.cfg",
         [](const TempDir& d) {
             EXPECT_EQ(LoadServerSettings(d.file("Sauvnet.cfg")).status, ServerSettingsRead::Status::Unreadable);
         }},
        {"Intitule.dat", [](const TempDir& d) { EXPECT_TRUE(ReadAnsiLines(d.file("Intitule.dat")).isEmpty()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const QString fifo = dir.file(QString::fromLatin1(c.name));
        ASSERT_TRUE(MakeFifo(fifo));
        EXPECT_TRUE(ReturnsDespiteFifo(fifo, [&] { c.read(dir); }));
    }
}

// Each file is one byte over its cap. ReadIni returns "", and WriteIni leaves the file as it was,
// keeping both its size and its first bytes. An oversized Sauvnet.tmp gives mode 0 rather than the
// -1 of a missing file. An oversized Intitule.dat yields no lines.
TEST(ProgramFolderFiles, OversizeFilesAreNotRead)
{
    TempDir dir;
    const QByteArray ini = "[General]\r\nDossierFTP=AGA28\r\n";
    const QString iniPath = sizedFile(dir, "Sauvnet.ini", ini, kIniFileCap + 1);
    EXPECT_EQ(ReadIni(iniPath, "General", "DossierFTP"), "");
    WriteIni(iniPath, "General", "DossierFTP", "AGA10");
    EXPECT_EQ(QFileInfo(iniPath).size(), kIniFileCap + 1); // not replaced by the one key
    EXPECT_EQ(dir.read("Sauvnet.ini").left(ini.size()), ini);

    sizedFile(dir, "Sauvnet.tmp", "2\r\n", kShortTextFileCap + 1);
    EXPECT_EQ(ReadJobMode(dir.path()), 0);
    EXPECT_TRUE(ReadAnsiLines(sizedFile(dir, "Intitule.dat", "TITRE\r\n", kShortTextFileCap + 1)).isEmpty());

    // The server settings are 256 bytes: a longer file is not read, only found damaged.
    sizedFile(dir, "Sauvnet.cfg", *EncodeServerSettings({"h", "u", "p", "z"}), 10 * kIniFileCap);
    const ServerSettingsRead settings = LoadServerSettings(ProgramFiles{dir.path()}.serverSettings());
    EXPECT_EQ(settings.status, ServerSettingsRead::Status::Damaged);
    EXPECT_TRUE(settings.damage.contains(QStringLiteral("il fait plus de 256 octets")))
        << settings.damage.toStdString();
}

} // namespace

} // namespace sauvnet
