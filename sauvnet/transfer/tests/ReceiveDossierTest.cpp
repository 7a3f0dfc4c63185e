// The "RECEVOIR" workflow against the FTP fixture: what each transfer type brings back,
// the two confirmations, and a dossier left as it was by every failure.
#include "transfer/ReceiveDossier.h"
#include "core/FailureBox.h"
#include "core/IniFile.h"
#include "store/RemoteTimes.h"
#include "store/zip/ZipArchive.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/transfer/BackupTestSteps.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {
// The status, and the head of the box text, expected once a restore fails after the confirmations.
const QString kReceiveFailed = QStringLiteral("Erreur pendant la réception du fichier.");

// A name missing from files maps to an empty QByteArray, since QMap::value returns a default
// value, so a wrong list makes the comparison fail instead of shrinking it.
QMap<QString, QByteArray> only(const QMap<QString, QByteArray>& files, const QStringList& names)
{
    QMap<QString, QByteArray> kept;
    for (const QString& name : names)
        kept.insert(name, files.value(name));
    return kept;
}

// Rebuilds the date shown in the confirmations from the archive's modification time on the
// fixture, taken in UTC, with the station's offset and today's date.
QString backupDate(const BackupStation& st)
{
    const QDateTime written = QFileInfo(st.remoteArchive()).lastModified().toUTC();
    return RemoteFileTimeTexts(written, st.state.UtcOffsetHours, st.clock.now().date(), false).longText;
}

// Only sends made after this call use AES.
void useAes(const BackupStation& st)
{
    WriteIni(st.state.files().settings(), QStringLiteral("General"), QStringLiteral("CryptageZip"),
             QStringLiteral("AES"));
}
} // namespace

TEST(ReceiveDossier, RestoresWhatTheTransferTypeSelects)
{
    const QStringList year{"Comp2024.dat", "Ecri2024.idx"};
    const QStringList annexes{"Banque.dat", "CptBloc1.dat", "Guide.dat", "Immob.idx"};
    struct Case {
        TransferType type;
        QString year;
        QStringList names;
        QString typeText;
        bool aes;
    };
    const auto all = BackupStation::sampleDossier();
    // Each type is sent from the same full dossier and must bring back only its own files. Year
    // 2023 brings back only Comp2023.dat, and the two AES cases show that the cipher does not
    // change what is restored.
    const Case cases[] = {
        {TransferType::Complete, "2024", all.keys(), "Dossier complet", false},
        {TransferType::Complete, "2024", all.keys(), "Dossier complet", true},
        {TransferType::YearAndAnnexes, "2024", year + annexes, "Année comptable + Annexes (2024)", false},
        {TransferType::Year, "2024", year, "Année comptable (2024)", false},
        {TransferType::Year, "2023", {"Comp2023.dat"}, "Année comptable (2023)", false},
        {TransferType::Annexes, "2024", annexes, "Eléments annexes", true},
    };
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeText.toStdString() + (c.aes ? " AES" : ""));
        BackupStation st(fx);
        if (c.aes)
            useAes(st);
        st.writeDossier(all);
        ASSERT_TRUE(SendAsBackup(st));
        QDir(st.dossierFolder()).removeRecursively(); // the restore creates the folder
        // Clears the boxes and statuses of the send, so only those of the restore are checked.
        st.resetDoubles();
        // Two yes answers for the two confirmations, then one box for the success message.
        st.prompter.answer(true).answer(true).expectInfo();

        ASSERT_TRUE(ReceiveDossier(st.ports(), RestoreChoice{c.type, c.year}));
        EXPECT_EQ(st.dossierFiles(), only(all, c.names));

        const QString details =
            "\r\n\r\nP00123 - DUPONT\r\n\r\n" + c.typeText + "\r\n\r\nDate de la sauvegarde: " + backupDate(st);
        const auto& boxes = st.prompter.boxes();
        ASSERT_EQ(boxes.size(), 3);
        EXPECT_EQ(boxes[0].text, "Confirmez-vous la réception du dossier Bilvaron ?" + details);
        // The second confirmation defaults to cancel and the first does not.
        EXPECT_FALSE(boxes[0].cancelIsDefault);
        EXPECT_EQ(boxes[1].text, "Etes-vous bien sûr pour cette réception du dossier Bilvaron ?" + details);
        EXPECT_TRUE(boxes[1].cancelIsDefault);
        EXPECT_EQ(boxes[2].text, QStringLiteral("Réception du dossier Bilvaron 'P00123-DUPONT' terminé sans erreur."));
        for (const auto& box : boxes)
            EXPECT_EQ(box.title, st.state.AppTitle);
        EXPECT_EQ(st.view.statuses, (QStringList{"Connection à internet ...", "Connection au site ...",
                                                 "Réception du fichier en cours ...",
                                                 "Décompression du dossier en cours ...", "Réception terminé."}));
        // The caption shows the transfer while it runs and is set back to the application title at
        // the end.
        EXPECT_TRUE(st.view.captions.contains(QStringLiteral("Transfert: 0% reçu")));
        EXPECT_EQ(st.view.captions.last(), st.state.AppTitle);
        EXPECT_EQ(st.view.labels[0].last(), QStringLiteral("100% (Décompression)"));
        EXPECT_EQ(st.view.busyChanges, (QList<bool>{true, false}));
        EXPECT_FALSE(st.tempZipExists());
        // No Intitule.dat may be left in the program folder.
        EXPECT_FALSE(QFile::exists(st.program.file(QStringLiteral("Intitule.dat"))));
    }
}

TEST(ReceiveDossier, FailedRestoreLeavesTheDossierAsItWas)
{
    using Step = std::function<void(BackupStation&)>;
    const Step none = [](BackupStation&) {};
    struct Case {
        const char* what;
        bool sendFirst;
        Step beforeSend, beforeReceive;
        RestoreChoice choice;
        QList<bool> answers;
        QStringList boxes; // other than the confirmations
        QString lastStatus;
        bool fromDecompressor = false; // its boxes are titled "Phase de décompression"
    };
    // One tag for both accounts: the cut account sees what the normal one sent.
    const QString tag = QStringLiteral("backup_ReceiveFailures");
    // Both fixtures share one tag, so the cut account serves the archive that was sent through the
    // normal one.
    const FtpFixture rw = FtpFixture::forTest(QStringLiteral("rw"), tag);
    const FtpFixture cut = FtpFixture::forTest(QStringLiteral("drop3000"), tag);
    const RestoreChoice complete{TransferType::Complete, "2024"};
    // Each case sends or not, alters the station before the send and before the receive, scripts
    // its answers, and names the boxes other than the confirmations and the final status.
    const Case cases[] = {
        {"no backup",
         false,
         none,
         none,
         complete,
         {},
         {"Aucune sauvegarde présente sur Internet !"},
         "Aucune sauvegarde sur Internet."},
        {"cancel at the first confirmation", true, none, none, complete, {false}, {}, "Pas de réception."},
        {"cancel at the second confirmation", true, none, none, complete, {true, false}, {}, "Pas de réception."},
        {"title differs in case",
         true,
         [](BackupStation& st) { st.state.DossierTitle = QStringLiteral("MARTIN SARL"); },
         [](BackupStation& st) {
             // Another dossier's backup filed under this one's name.
             const QString sent = st.remoteArchive();
             // The title differs only in case, and the rename files the archive under the name the
             // new title produces, so the restore reaches the title check and must refuse it.
             st.state.DossierTitle = QStringLiteral("Martin SARL");
             QFile::rename(sent, st.remoteArchive());
         },
         complete,
         {true, true},
         {"L'intitulé du dossier reçu ne correspond pas à celui attendu !\r\n\r\nIntitulé : MARTIN SARL\r\n\r\n"
          "Impossible de charger ce dossier."},
         kReceiveFailed},
        {"wrong password",
         true,
         [](BackupStation& st) { useAes(st); },
         [](BackupStation& st) { st.state.ZipKey = QStringLiteral("OTHER"); },
         complete,
         {true, true},
         {"Ce dossier est crypté, vous n'avez pas fourni le bon mot de passe."},
         kReceiveFailed,
         true},
        {"no file of the year",
         true,
         none,
         none,
         {TransferType::Year, "2019"},
         {true, true},
         {"Aucune année 2019 à réceptionner !"},
         kReceiveFailed},
        {"no annex file",
         true,
         [](BackupStation& st) {
             // All annex files are removed before the send, so the archive has none of them to
             // restore.
             for (const char* name : {"Banque.dat", "CptBloc1.dat", "Guide.dat", "Immob.idx"})
                 QFile::remove(st.dossierFolder() + "/" + name);
         },
         none,
         {TransferType::Annexes, "2024"},
         {true, true},
         {"Année comptable 2024 introuvable."},
         kReceiveFailed,
         true},
        {"connection cut during the download",
         true,
         none,
         [&](BackupStation& st) { cut.apply(st.state); },
         complete,
         {true, true},
         {FailureBoxText(kReceiveFailed, kDossierKeptText,
                         QStringLiteral("La connexion avec le serveur a été coupée."))},
         kReceiveFailed},
        {"login refused",
         true,
         none,
         [](BackupStation& st) { st.state.FtpPassword = QStringLiteral("wrong"); },
         complete,
         {},
         {FailureBoxText("Connection au site impossible.", kNothingChangedText, kLoginRefusedCause)},
         "Connection au site impossible."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // AGA28 is emptied and recreated for each case, so "no backup" really finds nothing and no
        // earlier archive is restored.
        QDir(rw.agaFolder(QStringLiteral("AGA28"))).removeRecursively();
        QDir().mkpath(rw.agaFolder(QStringLiteral("AGA28")));
        BackupStation st(rw);
        auto files = BackupStation::sampleDossier();
        // Random bytes hardly compress, so the archive stays larger than the cut allows through.
        QByteArray noise(20000, Qt::Uninitialized);
        for (char& ch : noise)
            ch = char(QRandomGenerator::global()->bounded(256));
        files.insert(QStringLiteral("Comp2025.dat"), noise); // larger than the cut
        st.writeDossier(files);
        c.beforeSend(st);
        if (c.sendFirst) {
            ASSERT_TRUE(SendAsBackup(st));
        }
        // Param.dat is changed after the send, so a restore that wrote anything would show up in
        // the comparison with before.
        st.writeDossier({{"Param.dat", "changed since the backup"}});
        const auto before = st.dossierFiles();
        c.beforeReceive(st);
        st.resetDoubles();
        // Answers are consumed in order, and each expected info box gets its own script entry.
        for (bool ok : c.answers)
            st.prompter.answer(ok);
        for (int i = 0; i < c.boxes.size(); ++i)
            st.prompter.expectInfo();

        EXPECT_FALSE(ReceiveDossier(st.ports(), c.choice));
        EXPECT_EQ(st.dossierFiles(), before);
        EXPECT_EQ(InfoTexts(st.prompter), c.boxes);
        // Together with allAnswersUsed, this shows that exactly the scripted confirmations were
        // asked, no more and no fewer.
        EXPECT_EQ(QuestionCount(st.prompter), c.answers.size());
        for (const auto& box : st.prompter.boxes())
            EXPECT_EQ(box.title, !box.question && c.fromDecompressor ? QStringLiteral("Phase de décompression")
                                                                     : st.state.AppTitle);
        EXPECT_TRUE(st.prompter.allAnswersUsed());
        EXPECT_EQ(st.view.lastStatus(), c.lastStatus);
        EXPECT_EQ(st.view.busyChanges, (QList<bool>{true, false}));
        EXPECT_FALSE(st.tempZipExists());
        EXPECT_FALSE(QFile::exists(st.program.file(QStringLiteral("Intitule.dat"))));
        // A failure before any transfer may never touch the caption.
        if (!st.view.captions.isEmpty()) {
            EXPECT_EQ(st.view.captions.last(), st.state.AppTitle);
        }
    }
}

// A restore that cannot write into the dossier folder, or receive the archive into the
// program folder, says which folder and why; the dossier stays as it was.
TEST(ReceiveDossier, AFolderThatCannotBeWrittenIsNamedWithItsCause)
{
    using Run = std::function<std::optional<bool>(const std::function<bool()>&)>;
    // Builds a runner that does the work under a file size cap of the given number of bytes.
    const auto limit = [](qint64 bytes) -> Run {
        return [bytes](const std::function<bool()>& work) { return RunUnderFileSizeLimit(bytes, work); };
    };
    // The expected box for a write failure in the dossier folder: the WriteFailed text, then the
    // dossier path and the cause.
    const auto dossierRefused = [](const char* cause) {
        return [cause](const BackupStation& st) {
            return QStringLiteral("%1\r\n\r\nLe dossier %2 ne peut pas être écrit : %3.")
                .arg(ZipStatusText(ZipStatus::WriteFailed), st.state.DossierPath, QString::fromUtf8(cause));
        };
    };
    struct Case {
        const char* what;
        Run run;
        QFileDevice::Permissions folderMode;
        std::function<QString(const BackupStation&)> box;
    };
    const QFileDevice::Permissions usual = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // Owner read and execute without write gives a permission refusal. A 16 KiB cap fails while
    // the dossier is unpacked, and a 100-byte cap fails while the archive is downloaded into the
    // program folder.
    const Case cases[] = {
        {"no permission in the dossier folder", RunWithFileModesEnforced,
         QFileDevice::ReadOwner | QFileDevice::ExeOwner, dossierRefused("permission refusée")},
        {"a full disk under the dossier folder", limit(16 * 1024), usual, dossierRefused("espace disque insuffisant")},
        {"a full program folder during the download", limit(100), usual,
         [](const BackupStation& st) {
             return FailureBoxText(
                 kReceiveFailed, kDossierKeptText,
                 QStringLiteral("Le fichier n'a pas pu être lu ou écrit sur cet ordinateur (disque plein ?), ou le "
                                "serveur a envoyé plus que la taille annoncée.\r\n\r\nLe dossier %1 ne peut pas "
                                "être écrit : espace disque insuffisant.")
                     .arg(st.state.ProgramDir));
         }},
    };
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BackupStation st(fx);
        auto files = BackupStation::sampleDossier();
        // 200000 repeated letters compress to a small archive, which downloads under the 16 KiB
        // cap while the unpacked file goes over it.
        files.insert(QStringLiteral("Comp2025.dat"), QByteArray(200000, 'A')); // a small archive, a large file
        st.writeDossier(files);
        ASSERT_TRUE(SendAsBackup(st));
        st.writeDossier({{"Param.dat", "changed since the backup"}});
        const auto before = st.dossierFiles();
        st.resetDoubles();
        st.prompter.answer(true);
        st.prompter.answer(true);
        st.prompter.expectInfo();
        // The expected text is built before the folder mode changes and before the child runs.
        const QString box = c.box(st);
        QFile::setPermissions(st.dossierFolder(), c.folderMode);

        // Run in a child, as the failure needs it: only the outcome comes back.
        EXPECT_EQ(c.run([&] {
            const bool restored = ReceiveDossier(st.ports(), {TransferType::Complete, "2024"});
            const bool told = InfoTexts(st.prompter) == QStringList{box} && st.view.lastStatus() == kReceiveFailed;
            // Only a bool comes back from the child, so the boxes it actually got are printed when
            // they differ.
            if (!told)
                std::fprintf(stderr, "told: %s\n", qPrintable(InfoTexts(st.prompter).join(u'|')));
            return !restored && told;
        }),
                  true);
        // Write access is given back so the files can be read for the comparison and cleaned up
        // afterwards.
        QFile::setPermissions(st.dossierFolder(), usual);
        EXPECT_EQ(st.dossierFiles(), before);
        EXPECT_FALSE(st.tempZipExists());
    }
}

} // namespace sauvnet
