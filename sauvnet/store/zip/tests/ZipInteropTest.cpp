#include "store/zip/ZipArchive.h"
#include "store/zip/tests/ZipFixtures.h"

#include "testsupport/TempDir.h"

#include <QDir>
#include <gtest/gtest.h>

namespace sauvnet {

// Archives must travel between this service and the standard tools in both directions.

namespace {

const QString kPassword = QStringLiteral("Interop7S00042");

QStringList topFilePaths(const QString& folder)
{
    QStringList paths;
    for (const QString& name : DossierLayout::topFiles())
        paths.append(folder + '/' + name);
    return paths;
}

void expectDossierIn(const QString& folder)
{
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
              QDir(folder + "/../Dossier").entryList(QDir::Files, QDir::Name));
    for (const QString& name : DossierLayout::topFiles())
        EXPECT_EQ(ReadBytes(folder + '/' + name), DossierLayout::contentOf(name)) << name.toStdString();
}

struct ToolReads {
    const char* what;
    ZipEncryption encryption;
    QString tool;
    std::function<QStringList(const QString& archive, const QString& out)> arguments;
};

struct ToolWrites {
    const char* what;
    QString tool;
    std::function<QStringList(const QString& archive, const QStringList& files)> arguments;
};

} // namespace

TEST(ZipInterop, ToolsOpenWhatTheServiceWrites)
{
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
        ASSERT_TRUE(ToolAvailable(c.tool)) << c.tool.toStdString();
        const TempDir dir;
        DossierLayout::writeInto(dir.file("Dossier"));
        ASSERT_EQ(ZipAdd(dir.file("Temp.zip"), dir.file("Dossier/*.*"), kPassword, c.encryption).status, ZipStatus::Ok);
        ASSERT_EQ(RunTool(c.tool, c.arguments(dir.file("Temp.zip"), dir.file("Out"))), 0);
        expectDossierIn(dir.file("Out"));
    }
}

TEST(ZipInterop, ServiceOpensWhatToolsWrite)
{
    const ToolWrites cases[] = {
        {"zip -e", "zip",
         [](const QString& a, const QStringList& files) {
             return QStringList{"-q", "-j", "-P", kPassword, a} + files;
         }},
        {"7z, traditional", "7z",
         [](const QString& a, const QStringList& files) {
             return QStringList{"a", "-tzip", "-mem=ZipCrypto", "-p" + kPassword, a} + files;
         }},
        // 7-Zip's AES entries are not in this table: libzip 1.7.3 checks their zero CRC
        // (the AE-2 format leaves it out) and reports every deflated one as corrupt.
    };
    for (const ToolWrites& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ToolAvailable(c.tool)) << c.tool.toStdString();
        const TempDir dir;
        DossierLayout::writeInto(dir.file("Dossier"));
        ASSERT_EQ(RunTool(c.tool, c.arguments(dir.file("Temp.zip"), topFilePaths(dir.file("Dossier")))), 0);
        EXPECT_EQ(ZipCount(dir.file("Temp.zip"), "????2025.*").count, 3);
        EXPECT_EQ(ZipExtract(dir.file("Temp.zip"), "wrong", "*.*", dir.file("Out")), ZipStatus::WrongPassword);
        ASSERT_EQ(ZipExtract(dir.file("Temp.zip"), kPassword, "*.*", dir.file("Out")), ZipStatus::Ok);
        expectDossierIn(dir.file("Out"));
    }
}

} // namespace sauvnet
