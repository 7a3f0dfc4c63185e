/*
 * Checks that archives cross in both directions between ZipAdd/ZipExtract and the unzip, zip and
 * 7z command-line tools. The first test packs the shared dossier with each cipher and has a tool
 * extract it. The second packs members chosen to be stored, deflated, deflated in several pieces,
 * tiny and empty, and reads each back four ways: libzip, ZipExtract, 7z, and unzip for the
 * traditional cipher only. The third has the tools write archives that ZipExtract must open,
 * refusing a wrong password first.
 */
#include "store/zip/ZipArchive.h"
#include "store/zip/tests/ZipFixtures.h"

#include "testsupport/TempDir.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <zip.h>

namespace sauvnet {

// Archives must travel between this service and the standard tools in both directions.

namespace {

// ASCII only, so the Latin-1 bytes libzipRead passes to libzip are the same bytes the tools get on
// their command lines.
const QString kPassword = QStringLiteral("Interop7S00042");

// Full paths of the dossier's top files, listed one by one for tools that are given files rather
// than a pattern.
QStringList topFilePaths(const QString& folder)
{
    QStringList paths;
    for (const QString& name : DossierLayout::topFiles())
        paths.append(folder + '/' + name);
    return paths;
}

// Compares against the sibling folder folder/../Dossier, so the output folder must sit beside
// Dossier in the same temporary folder. The names are compared first, then each top file's bytes.
void expectDossierIn(const QString& folder)
{
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
              QDir(folder + "/../Dossier").entryList(QDir::Files, QDir::Name));
    for (const QString& name : DossierLayout::topFiles())
        EXPECT_EQ(ReadBytes(folder + '/' + name), DossierLayout::contentOf(name)) << name.toStdString();
}

// One case of a tool reading an archive that ZipAdd wrote with the given cipher.
struct ToolReads {
    const char* what;
    ZipEncryption encryption;
    QString tool;
    // Builds the tool's command line from the archive path and the folder to extract into.
    std::function<QStringList(const QString& archive, const QString& out)> arguments;
};

// Journal lines that repeat only in part, so that a member deflated in several pieces
// depends on each piece's primed dictionary.
QByteArray journal(int lines)
{
    QByteArray text;
    // A line is a zero-padded counter cycling over 997, then an amount cycling over 1009, for
    // example i = 1 gives "000001 VENTE 706000 37,00\r\n" (27 bytes). Both periods are prime, so
    // no whole line repeats before 1005973 lines. At about 28 bytes a line, 330000 lines come to
    // roughly 9.2 MB.
    for (int i = 0; i < lines; ++i)
        text += QByteArray::number(i % 997).rightJustified(6, '0') + " VENTE 706000 "
                + QByteArray::number(i * 37 % 1009) + ",00\r\n";
    return text;
}

// Yields the member's bytes only if libzip hands over exactly stat.size bytes and then reports end
// of data. Otherwise it yields a marker text, which fails the comparison with the expected
// content.
QByteArray libzipRead(zip_t* archive, const zip_stat_t& stat, const QString& password)
{
    zip_file_t* file = zip_fopen_index_encrypted(archive, stat.index, 0, password.toLatin1().constData());
    if (!file)
        return "(not opened)";
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    // An empty member skips the first read, since n = 0 already equals its size; the end-of-data
    // check below still runs.
    const zip_int64_t n = bytes.isEmpty() ? 0 : zip_fread(file, bytes.data(), stat.size);
    char more = 0;
    // The extra one-byte read must return 0. A member that yields more bytes than recorded, or
    // that fails at its end (-1), counts as not read whole.
    const bool whole = n == zip_int64_t(stat.size) && zip_fread(file, &more, 1) == 0;
    zip_fclose(file);
    return whole ? bytes : QByteArray("(not read whole)");
}

// One case of a tool writing an archive that the service must open.
struct ToolWrites {
    const char* what;
    QString tool;
    std::function<QStringList(const QString& archive, const QStringList& files)> arguments;
};

} // namespace

TEST(ZipInterop, ToolsOpenWhatTheServiceWrites)
{
    // Shared by both 7z cases: -y answers every prompt, and the password and the output folder are
    // glued to their switches.
    const auto sevenZip = [](const QString& a, const QString& out) {
        return QStringList{"x", "-y", "-p" + kPassword, "-o" + out, a};
    };
    const ToolReads cases[] = {
        {"unzip, traditional", ZipEncryption::Traditional, "unzip",
         [](const QString& a, const QString& out) { return QStringList{"-q", "-P", kPassword, a, "-d", out}; }},
        {"7z, traditional", ZipEncryption::Traditional, "7z", sevenZip},
        {"7z, AES-256", ZipEncryption::Aes256, "7z", sevenZip},
    };
    for (const ToolReads& c : cases) {
        SCOPED_TRACE(c.what);
        // A missing tool fails the case rather than skipping it.
        ASSERT_TRUE(ToolAvailable(c.tool)) << c.tool.toStdString();
        const TempDir dir;
        DossierLayout::writeInto(dir.file("Dossier"));
        ASSERT_EQ(ZipAdd(dir.file("Temp.zip"), dir.file("Dossier/*.*"), kPassword, c.encryption).status, ZipStatus::Ok);
        // The output folder Out is a sibling of Dossier, as expectDossierIn requires.
        ASSERT_EQ(RunTool(c.tool, c.arguments(dir.file("Temp.zip"), dir.file("Out"))), 0);
        expectDossierIn(dir.file("Out"));
    }
}

TEST(ZipInterop, StoredAndDeflatedMembersOfEverySizeOpenWithEveryTool)
{
    // 300 KiB from a fixed seed: the same bytes on every run, and random enough that deflate
    // cannot shrink them.
    QByteArray scan(300 * 1024, Qt::Uninitialized);
    QRandomGenerator random(11);
    for (char& c : scan)
        c = char(random.bounded(256));
    const QMap<QString, QByteArray> files{
        {"Scan2025.pdf", scan},                                             // stored
        {"Ecri2025.dat", QByteArray("00123 VENTE 706000 ").repeated(9000)}, // deflated
        {"Grand2025.dat", journal(330000)},                                 // over 8 MB: deflated in several pieces
        {"Petit.dat", scan.left(300)},                                      // too small to probe: deflated
        {"Vide.dat", QByteArray()},
    };
    for (ZipEncryption encryption : {ZipEncryption::Traditional, ZipEncryption::Aes256}) {
        SCOPED_TRACE(encryption == ZipEncryption::Aes256 ? "AES-256" : "traditional");
        // An AES member's CRC must be its plain bytes' one: a scan goes in deflate's stored
        // blocks rather than stored, where libzip would take the CRC of the enciphered bytes.
        const int scanMethod = encryption == ZipEncryption::Aes256 ? ZIP_CM_DEFLATE : ZIP_CM_STORE;
        const QMap<QString, int> methods{{"Scan2025.pdf", scanMethod},
                                         {"Ecri2025.dat", ZIP_CM_DEFLATE},
                                         {"Grand2025.dat", ZIP_CM_DEFLATE},
                                         {"Petit.dat", ZIP_CM_DEFLATE},
                                         {"Vide.dat", ZIP_CM_DEFLATE}};
        const TempDir dir;
        for (auto it = files.begin(); it != files.end(); ++it)
            dir.write("Dossier/" + it.key(), it.value());
        ASSERT_EQ(ZipAdd(dir.file("Temp.zip"), dir.file("Dossier/*.*"), kPassword, encryption).status, ZipStatus::Ok);
        int error = 0;
        // The name is encoded the way the file system expects, so a path with non-ASCII characters
        // still opens.
        zip_t* archive = zip_open(QFile::encodeName(dir.file("Temp.zip")).constData(), ZIP_RDONLY, &error);
        ASSERT_NE(archive, nullptr);
        for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
            zip_stat_t stat;
            ASSERT_EQ(zip_stat_index(archive, zip_uint64_t(i), 0, &stat), 0);
            // Defaulting to -1 makes a member with an unexpected name fail here too.
            EXPECT_EQ(stat.comp_method, methods.value(QString::fromUtf8(stat.name), -1)) << stat.name;
            // libzip's own reader, which installations in service use for AES, checks the CRC.
            EXPECT_EQ(libzipRead(archive, stat, kPassword), files.value(QString::fromUtf8(stat.name))) << stat.name;
        }
        // Closes the archive read-only, without writing anything back.
        zip_discard(archive);
        EXPECT_EQ(ZipVerifyWhole(dir.file("Temp.zip"), kPassword).status, ZipStatus::Ok);
        // A separate temporary folder, so ZipExtract's output cannot mix with the 7z and unzip
        // outputs kept in dir.
        const TempDir back;
        ASSERT_EQ(ZipExtract(dir.file("Temp.zip"), kPassword, "*.*", back.file("Out")), ZipStatus::Ok);
        ASSERT_EQ(RunTool("7z", {"x", "-y", "-p" + kPassword, "-o" + dir.file("Out7z"), dir.file("Temp.zip")}), 0);
        const bool unzipReads = encryption == ZipEncryption::Traditional; // unzip 6 has no AES
        if (unzipReads) {
            ASSERT_EQ(RunTool("unzip", {"-q", "-P", kPassword, dir.file("Temp.zip"), "-d", dir.file("OutUnzip")}), 0);
        }
        // Every member, the empty one included, must come out byte for byte from each extractor
        // that ran.
        for (auto it = files.begin(); it != files.end(); ++it) {
            EXPECT_EQ(ReadBytes(dir.file("Out7z/" + it.key())), it.value()) << it.key().toStdString();
            EXPECT_EQ(ReadBytes(back.file("Out/" + it.key())), it.value()) << it.key().toStdString();
            if (unzipReads) {
                EXPECT_EQ(ReadBytes(dir.file("OutUnzip/" + it.key())), it.value()) << it.key().toStdString();
            }
        }
    }
}

TEST(ZipInterop, ServiceOpensWhatToolsWrite)
{
    const ToolWrites cases[] = {
        {"zip -e", "zip",
         [](const QString& a, const QStringList& files) {
             // -j drops the folder part, so members carry bare names like those ZipAdd writes.
             return QStringList{"-q", "-j", "-P", kPassword, a} + files;
         }},
        {"7z, traditional", "7z",
         [](const QString& a, const QStringList& files) {
             return QStringList{"a", "-tzip", "-mem=ZipCrypto", "-p" + kPassword, a} + files;
         }},
        // Its AES members leave the CRC out (zero), which libzip 1.7.3 would report as
        // corrupt; their authentication code is what our reader checks.
        {"7z, AES-256", "7z",
         [](const QString& a, const QStringList& files) {
             return QStringList{"a", "-tzip", "-mem=AES256", "-p" + kPassword, a} + files;
         }},
    };
    for (const ToolWrites& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ToolAvailable(c.tool)) << c.tool.toStdString();
        const TempDir dir;
        DossierLayout::writeInto(dir.file("Dossier"));
        ASSERT_EQ(RunTool(c.tool, c.arguments(dir.file("Temp.zip"), topFilePaths(dir.file("Dossier")))), 0);
        // The dossier holds three files matching this pattern (Comp2025.dat, Ecri2025.dat and
        // Jour2025.idx).
        EXPECT_EQ(ZipCount(dir.file("Temp.zip"), "????2025.*").count, 3);
        // The wrong password is tried first and must be reported as WrongPassword. The right one
        // then extracts into the same Out folder.
        EXPECT_EQ(ZipExtract(dir.file("Temp.zip"), "wrong", "*.*", dir.file("Out")), ZipStatus::WrongPassword);
        ASSERT_EQ(ZipExtract(dir.file("Temp.zip"), kPassword, "*.*", dir.file("Out")), ZipStatus::Ok);
        expectDossierIn(dir.file("Out"));
    }
}

} // namespace sauvnet
