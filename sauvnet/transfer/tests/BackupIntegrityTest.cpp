// "terminé sans erreur" is a promise: every backup that says so restores, and what a
// restore could not bring back stops the backup before anything is sent.
#include "store/zip/ZipArchive.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/transfer/BackupTestSteps.h"
#include "transfer/ReceiveDossier.h"
#include "transfer/SendDossier.h"

#include <QFile>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

namespace sauvnet {

#ifndef Q_OS_WIN
namespace {

namespace fs = std::filesystem;
using RawFiles = std::map<std::string, std::string>; // raw name -> bytes

// The server archive's content before a send; a test that must leave the server untouched compares
// against it.
const QByteArray kPrevious = "previous backup";

std::string folderOf(const BackupStation& st)
{
    // The dossier folder in the file system's encoding, so names are written and read as raw bytes
    // without Qt's conversion.
    return QFile::encodeName(st.dossierFolder()).toStdString();
}

void writeRaw(const BackupStation& st, const std::string& name, const std::string& bytes)
{
    // The name is used byte for byte, so names that a QString could not carry can still be
    // created.
    std::ofstream(folderOf(st) + "/" + name, std::ios::binary) << bytes;
}

RawFiles readRaw(const BackupStation& st)
{
    RawFiles files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folderOf(st))) {
        std::ifstream in(entry.path(), std::ios::binary);
        // Keys are the raw native names, so comparing two maps compares names byte for byte as
        // well as contents.
        files[entry.path().filename().native()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

void placePrevious(const BackupStation& st)
{
    QFile previous(st.remoteArchive());
    ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
    // The QFile closes when it goes out of scope, writing the bytes out before the test goes on.
    previous.write(kPrevious);
}

QByteArray remoteBytes(const BackupStation& st)
{
    QFile file(st.remoteArchive());
    // A missing or unreadable archive reads as empty, which never equals kPrevious.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool restoreWhole(BackupStation& st)
{
    st.resetDoubles();
    // Two yes answers to the restore's questions, then one expected information box.
    st.prompter.answer(true).answer(true).expectInfo();
    return ReceiveDossier(st.ports(), {TransferType::Complete, QStringLiteral("2024")});
}

} // namespace

TEST(BackupIntegrity, NamesOrdinaryHereComeBackByteForByte)
{
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"));
    BackupStation st(fx);
    st.writeDossier(BackupStation::sampleDossier());
    // Names that some file systems refuse or alter, plus an accented name and a hidden one, must
    // all come back unchanged.
    for (const char* name :
         {"Capture 2025-01-01 10:00:00.png", "Notes: 2024.txt", "GUIDE.DAT", "aux", "con.txt", "nul", "Fin.", "Blanc ",
          "a*b?.dat", "\"guillemets\".dat", "<angle>|pipe.dat", "Crédit.dat", ".profil"})
        writeRaw(st, name, std::string("bytes of ") + name);
    const RawFiles sent = readRaw(st);
    ASSERT_TRUE(SendAsBackup(st)) << st.view.lastStatus().toStdString();
    // The folder is removed entirely, so every file read back can only come from the restore.
    fs::remove_all(folderOf(st));
    ASSERT_TRUE(restoreWhole(st)) << st.prompter.texts().join(" / ").toStdString();
    EXPECT_EQ(readRaw(st), sent);
}

TEST(BackupIntegrity, WhatNoRestoreCouldBringBackStopsTheBackupByName)
{
    struct Case {
        const char* what;
        std::function<void(const BackupStation&)> add;
        const char* shown;
    };
    // Each case adds one entry that a restore could not bring back under its name; the third field
    // is that name as the message must show it.
    const Case cases[] = {
        {"name in another encoding",
         [](const BackupStation& st) {
             writeRaw(st,
                      "Cr\xE9"
                      "dit.dat",
                      "x");
         },
         "Cr\xEF\xBF\xBD"
         "dit.dat"},
        {"backslash, read as a folder", [](const BackupStation& st) { writeRaw(st, "2024\\Banque.dat", "x"); },
         "2024\\Banque.dat"},
        {"drive prefix", [](const BackupStation& st) { writeRaw(st, "C:Banque.dat", "x"); }, "C:Banque.dat"},
        {"control character", [](const BackupStation& st) { writeRaw(st, "Ligne\nDeux.dat", "x"); },
         "Ligne\xEF\xBF\xBD"
         "Deux.dat"},
        {"a named pipe, which would block the compression",
         [](const BackupStation& st) { ::mkfifo((folderOf(st) + "/Canal").c_str(), 0600); }, "Canal"},
    };
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh station per case, since each case leaves its odd entry in the folder until the
        // removal at the end.
        BackupStation st(fx);
        st.writeDossier(BackupStation::sampleDossier());
        c.add(st);
        placePrevious(st);
        st.prompter.expectInfo();
        EXPECT_FALSE(SendDossier(st.ports()));
        EXPECT_EQ(st.prompter.texts(),
                  QStringList{"La sauvegarde du dossier Bilvaron 'P00123-DUPONT' est arrêtée : ces fichiers ne "
                              "pourraient pas être restaurés sous leur nom :\r\n\r\n"
                              + QString::fromUtf8(c.shown)
                              + "\r\n\r\nRenommez-les ou retirez-les du dossier. La sauvegarde sur Internet n'a pas "
                                "été modifiée."});
        // The missing connection status shows the names are refused before any network step.
        EXPECT_FALSE(st.view.statuses.contains(QStringLiteral("Connection au site ...")));
        EXPECT_EQ(st.view.lastStatus(), QStringLiteral("Erreur pendant l'envoi du fichier."));
        EXPECT_EQ(remoteBytes(st), kPrevious);
        EXPECT_FALSE(st.tempZipExists());
        fs::remove_all(folderOf(st)); // names the temporary folder's own clean-up cannot read
    }
}

TEST(BackupIntegrity, TitleFileThatCannotBeWrittenStopsTheBackup)
{
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"));
    BackupStation st(fx);
    auto files = BackupStation::sampleDossier();
    files.insert(QStringLiteral("Intitule.dat"), "ANCIEN\r\n");
    st.writeDossier(files);
    placePrevious(st);
    // A disk that takes no more than 4 bytes per file: "DUPONT\r\n" does not fit.
    const auto sentNothing = RunUnderFileSizeLimit(4, [&] {
        st.prompter.expectInfo();
        return !SendDossier(st.ports()) && st.prompter.texts().value(0).startsWith("Impossible d'écrire Intitule.dat")
               && !st.view.statuses.contains(QStringLiteral("Connection au site ..."));
    });
    EXPECT_EQ(sentNothing, true);
    // The dossier's own title file keeps its old content after the refusal.
    EXPECT_EQ(st.dossierFiles().value(QStringLiteral("Intitule.dat")), QByteArray("ANCIEN\r\n"));
    EXPECT_EQ(remoteBytes(st), kPrevious);
}

TEST(BackupIntegrity, RestoreRefusesWhatTheDossiersPasswordDoesNotProtect)
{
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"));
    BackupStation st(fx);
    auto files = BackupStation::sampleDossier();
    st.writeDossier(files);
    // Planted by someone who knows only the number and the title.
    TempDir planted;
    planted.write(QStringLiteral("Intitule.dat"), "DUPONT\r\n");
    planted.write(QStringLiteral("Comp2024.dat"), "planted entries");
    // The archive is made without the dossier's password, so the restore must refuse its members.
    ASSERT_EQ(
        ZipAdd(st.remoteArchive(), planted.file(QStringLiteral("*.*")), QString(), ZipEncryption::Traditional).status,
        ZipStatus::Ok);
    // The dossier is snapshotted so that the refusal can be shown to change nothing.
    const auto before = st.dossierFiles();
    st.prompter.answer(true).answer(true).expectInfo();
    EXPECT_FALSE(ReceiveDossier(st.ports(), {TransferType::Complete, QStringLiteral("2024")}));
    EXPECT_EQ(st.prompter.texts().last(),
              QStringLiteral("Cette sauvegarde n'est pas protégée par le mot de passe du dossier : elle est refusée."));
    EXPECT_EQ(st.dossierFiles(), before);
    EXPECT_FALSE(st.tempZipExists());
}

TEST(BackupIntegrity, StaleTitleFileBesideTheProgramCannotPassAForeignArchive)
{
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"));
    BackupStation st(fx);
    st.writeDossier(BackupStation::sampleDossier());
    // Another dossier's archive whose title member is in capitals, and the expected title
    // lying in the program folder (send mode leaves one there).
    TempDir foreign;
    foreign.write(QStringLiteral("INTITULE.DAT"), "AUTRE SARL\r\n");
    foreign.write(QStringLiteral("Comp2024.dat"), "foreign entries");
    ASSERT_EQ(ZipAdd(st.remoteArchive(), foreign.file(QStringLiteral("*.*")), QStringLiteral("KEYP00123"),
                     ZipEncryption::Traditional)
                  .status,
              ZipStatus::Ok);
    st.program.write(QStringLiteral("Intitule.dat"), "DUPONT\r\n");
    const auto before = st.dossierFiles();
    st.prompter.answer(true).answer(true).expectInfo();
    EXPECT_FALSE(ReceiveDossier(st.ports(), {TransferType::Complete, QStringLiteral("2024")}));
    // The message shows "AUTRE SARL", so the capitalised member is the one read, not the DUPONT
    // title file beside the program.
    EXPECT_EQ(st.prompter.texts().last(), QStringLiteral("L'intitulé du dossier reçu ne correspond pas à celui attendu "
                                                         "!\r\n\r\nIntitulé : AUTRE SARL\r\n\r\nImpossible de charger "
                                                         "ce dossier."));
    EXPECT_EQ(st.dossierFiles(), before);
    // The failed restore also leaves the program folder's title file as it was.
    EXPECT_EQ(st.program.read(QStringLiteral("Intitule.dat")), QByteArray("DUPONT\r\n"));
}
#endif

} // namespace sauvnet
