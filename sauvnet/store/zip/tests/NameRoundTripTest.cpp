// The writer and the reader hold one name rule: whatever name a dossier file carries, the
// add either refuses it by name or the extract brings it back byte for byte.
#include "store/zip/MemberName.h"
#include "store/zip/ZipArchive.h"

#include "testsupport/TempDir.h"

#include <QFile>
#include <QRandomGenerator>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace sauvnet {

#ifndef Q_OS_WIN
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>; // raw name -> bytes

const QString kPassword = QStringLiteral("Clé7P00123");

// Pieces that every name rule somewhere cares about, as raw bytes.
const std::vector<std::string> kPieces = {"a",
                                          "B",
                                          "7",
                                          ".",
                                          " ",
                                          ":",
                                          "*",
                                          "?",
                                          "\"",
                                          "<",
                                          ">",
                                          "|",
                                          "\\",
                                          "\xC3\xA9" /* é */,
                                          "\xE9" /* Latin-1 é */,
                                          "\x01",
                                          "\n",
                                          "\x7F",
                                          "aux",
                                          "con",
                                          "Guide",
                                          "GUIDE",
                                          ".dat",
                                          ".."};

std::string randomName(QRandomGenerator& random)
{
    std::string name;
    for (int n = random.bounded(1, 5); n > 0; --n)
        name += kPieces[random.bounded(int(kPieces.size()))];
    return name;
}

bool creatable(const std::string& name)
{
    return name != "." && name != ".." && name.size() <= 255;
}

// What the add must refuse: a name not valid in the system's encoding, or one the reader
// would not give back as it is.
bool mustRefuse(const std::string& raw)
{
    const QByteArray bytes = QByteArray::fromStdString(raw);
    const QString name = QFile::decodeName(bytes);
    return QFile::encodeName(name) != bytes || !IsArchivableName(name);
}

Files readFolder(const QString& folder)
{
    Files files;
    for (const fs::directory_entry& entry : fs::directory_iterator(QFile::encodeName(folder).toStdString())) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().native()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

} // namespace

TEST(NameRoundTrip, EveryGeneratedNameIsRestoredOrRefusedByName)
{
    QRandomGenerator random(20261212);
    int restoredRounds = 0, refusedRounds = 0;
    for (int round = 0; round < 60; ++round) {
        TempDir dir;
        const QString dossier = dir.file("Dossier");
        fs::create_directory(QFile::encodeName(dossier).toStdString());
        Files written;
        std::set<std::string> refused;
        // Fewer names in some rounds, so that rounds without a refused name happen too.
        for (int n = random.bounded(1, 4); n > 0; --n) {
            const std::string name = randomName(random);
            if (!creatable(name) || name.find('/') != std::string::npos)
                continue;
            std::ofstream(QFile::encodeName(dossier).toStdString() + "/" + name, std::ios::binary) << name << round;
            written[name] = name + std::to_string(round);
            if (mustRefuse(name))
                refused.insert(QFile::decodeName(QByteArray::fromStdString(name)).toStdString());
        }
        SCOPED_TRACE(round);
        if (written.empty())
            continue;
        const ZipAddResult added =
            ZipAdd(dir.file("Temp.zip"), dossier + "/*.*", kPassword, ZipEncryption::Traditional);
        if (!refused.empty()) {
            ++refusedRounds;
            EXPECT_EQ(added.status, ZipStatus::UnsafeNames);
            std::set<std::string> named;
            for (const QString& name : added.refused)
                named.insert(name.toStdString());
            EXPECT_EQ(named, refused);
            EXPECT_FALSE(QFile::exists(dir.file("Temp.zip")));
            continue;
        }
        ++restoredRounds;
        ASSERT_EQ(added.status, ZipStatus::Ok);
        ASSERT_EQ(ZipVerify(dir.file("Temp.zip"), kPassword, added.members), ZipStatus::Ok);
        ASSERT_EQ(ZipExtract(dir.file("Temp.zip"), kPassword, "*.*", dir.file("Restored")), ZipStatus::Ok);
        EXPECT_EQ(readFolder(dir.file("Restored")), written);
    }
    EXPECT_GT(restoredRounds, 5);
    EXPECT_GT(refusedRounds, 5);
}
#endif

} // namespace sauvnet
