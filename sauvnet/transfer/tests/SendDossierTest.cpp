// The "ENVOYER" workflow against the FTP fixture: texts, archive, and what survives a
// failed send.
#include "transfer/SendDossier.h"
#include "core/FailureBox.h"
#include "core/IniFile.h"
#include "store/FtpConnection.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/Noise.h"
#include "testsupport/transfer/BackupTestSteps.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {
const QString kArchive = QStringLiteral("P00123-DUPONT.zip");
// Status left after a send that fails on the way, and the heading of the send failure box.
const QString kSendFailed = QStringLiteral("Erreur pendant l'envoi du fichier.");
// Cause given both when the journal shrinks and when it is rewritten in place while packed.
const QString kJournalChanged = QStringLiteral(
    "Le fichier 'Zjournal.dat' a été modifié pendant sa compression : fermez le programme qui l'utilise, puis "
    "recommencez.");

// Journal lines, several megabytes of them: long enough to pack that the upload begins
// well before the packing ends.
QByteArray journal(int lines)
{
    // Each line is an eight-digit zero-padded number, a fixed text and an amount from i % 9973,
    // ending in CRLF: i = 12 gives "00000012 VENTE 706000 12,00\r\n", about 30 bytes, so 600000
    // lines come to some 18 MB.
    QByteArray text;
    for (int i = 0; i < lines; ++i)
        text +=
            QByteArray::number(i).rightJustified(8, '0') + " VENTE 706000 " + QByteArray::number(i % 9973) + ",00\r\n";
    return text;
}

// Once the hidden upload is on the server, does what the user or the system would do
// while the dossier is still being packed.
void onceTheUploadBegan(BackupStation& st, std::function<void(BackupStation&)> act)
{
    // Adds the journal to the dossier files already there, so earlier setup such as the large
    // Comp2025.dat is kept.
    st.writeDossier([&] {
        auto files = st.dossierFiles();
        files.insert(QStringLiteral("Zjournal.dat"), journal(600000));
        return files;
    }());
    // Each time the view's onYield hook fires, checks the remote folder; more than one name there
    // means the hidden upload sits beside the previous backup, so a previous backup must already
    // be in place. done makes act run once, and st is captured by reference, so it must outlive
    // the send.
    st.view.onYield = [&st, act, done = false]() mutable {
        if (!done && st.remoteNames().size() > 1) {
            done = true;
            act(st);
        }
    };
}

// The sample dossier, with a file larger than the cut connections let through, and a
// backup on the server that a failed send must leave as it is.
void writeDossierOverAPreviousBackup(BackupStation& st)
{
    auto files = BackupStation::sampleDossier();
    files.insert(QStringLiteral("Comp2025.dat"), Noise(20000));
    st.writeDossier(files);
    // The previous backup is written straight into the fixture's folder as plain bytes, so the
    // checks can tell it from any archive a send makes.
    QFile previous(st.remoteArchive());
    if (previous.open(QIODevice::WriteOnly))
        previous.write("previous backup");
}

void expectThePreviousBackup(const BackupStation& st)
{
    // Only the final name, holding the previous bytes: no hidden upload or set-aside copy is left
    // and the old archive was never replaced.
    EXPECT_EQ(st.remoteNames(), QStringList{kArchive});
    QFile kept(st.remoteArchive());
    EXPECT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("previous backup"));
}
} // namespace

TEST(SendDossier, SendsTheWholeFolderAsTheBackupWithItsTexts)
{
    struct Case {
        const char* cryptage;
        int method;
    };
    // CryptageZip values: empty, "AES" and "ZIP" all give method 99; "Traditionnel" in either case
    // gives 8, so the value is read without regard to case.
    const Case cases[] = {{"", 99}, {"AES", 99}, {"Traditionnel", 8}, {"traditionnel", 8}, {"ZIP", 99}};
    // One fixture for all cases, so from the second case on the send replaces the archive left by
    // the one before.
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cryptage);
        BackupStation st(fx);
        st.writeDossier(BackupStation::sampleDossier());
        WriteIni(st.state.files().settings(), QStringLiteral("General"), QStringLiteral("CryptageZip"),
                 QString::fromLatin1(c.cryptage));
        ASSERT_TRUE(SendAsBackup(st));

        EXPECT_EQ(st.view.statuses,
                  (QStringList{"Compression du dossier P00123 en cours ...", "Connection à internet ...",
                               "Connection au site ...", "Envoi du fichier en cours ...", "Envoi terminé."}));
        // A single Information box titled with the application's title.
        EXPECT_EQ(st.prompter.texts(), QStringList{"Envoi du dossier Bilvaron 'P00123-DUPONT' terminé sans erreur."});
        EXPECT_EQ(st.prompter.boxes()[0].title, st.state.AppTitle);
        EXPECT_EQ(st.prompter.boxes()[0].icon, Prompter::Icon::Information);
        // The busy layout is switched on once and off once.
        EXPECT_EQ(st.view.busyChanges, (QList<bool>{true, false}));
        EXPECT_EQ(st.view.captions.last(), st.state.AppTitle);
        EXPECT_TRUE(st.view.labels[0].contains(QStringLiteral("100% (Compression)")));
        // While connecting, neither the compression's 100 % nor a figure of its own.
        const qsizetype connecting = st.view.labels[0].indexOf(QStringLiteral("Connexion au serveur ..."));
        EXPECT_GT(connecting, st.view.labels[0].indexOf(QStringLiteral("100% (Compression)")));
        EXPECT_TRUE(st.view.gauge.contains(ViewPort::kGaugeWaiting));
        EXPECT_TRUE(st.view.labels[0].last().startsWith(QStringLiteral("100%  (")));
        EXPECT_EQ(st.view.gauge.last(), 100);
        // The local work archive is removed after a successful send.
        EXPECT_FALSE(st.tempZipExists());

        EXPECT_EQ(st.remoteNames(), QStringList{kArchive}); // no temporary left beside it
        EXPECT_EQ(EncryptedMethod(st.remoteArchive()), c.method);
        // The archive opens with the key KEYP00123 and gives back exactly the files sent.
        EXPECT_EQ(UnpackArchive(st.remoteArchive(), QStringLiteral("KEYP00123")), BackupStation::sampleDossier());
    }
}

TEST(SendDossier, SendingAgainReplacesTheBackup)
{
    // Each fixture kind must end with one archive under the final name holding the second version.
    for (const char* kind : {"rw", "norename", "sub"}) {
        SCOPED_TRACE(kind);
        const FtpFixture fx = FtpFixture::forTest(QString::fromLatin1(kind));
        BackupStation st(fx);
        auto files = BackupStation::sampleDossier();
        st.writeDossier(files);
        ASSERT_TRUE(SendAsBackup(st));
        // Changing one file makes the second archive distinguishable from the first.
        files[QStringLiteral("Param.dat")] = "second version";
        st.writeDossier(files);
        st.resetDoubles();
        // On failure, the last status is printed with the assertion.
        ASSERT_TRUE(SendAsBackup(st)) << st.view.lastStatus().toStdString();
        EXPECT_EQ(st.remoteNames(), QStringList{kArchive});
        EXPECT_EQ(UnpackArchive(st.remoteArchive(), QStringLiteral("KEYP00123")), files);
    }
}

TEST(SendDossier, FailedSendKeepsThePreviousBackup)
{
    struct Case {
        const char* what;
        const char* kind;
        std::function<void(BackupStation&)> prepare;
        QString lastStatus;
        QStringList boxes;
        bool connects;
    };
    const QString kConnectFailed = QStringLiteral("Connection au site impossible.");
    // Send failure box saying the previous backup was kept, with the given cause.
    const auto sendFailedBox = [](const char* cause) {
        return FailureBoxText(kSendFailed, kPreviousBackupKeptText, QString::fromUtf8(cause));
    };
    // Only the login failure uses kNothingChangedText; the cancelled case shows no box, ends on
    // kCancelledText and is expected never to show the connecting-to-internet status.
    const Case cases[] = {
        {"connection cut during the upload",
         "drop3000",
         [](BackupStation&) {},
         kSendFailed,
         {sendFailedBox("La connexion avec le serveur a été coupée.\r\n"
                        "Réponse du serveur : 426 Connection closed; transfer aborted.")},
         true},
        {"read-only account",
         "ro",
         [](BackupStation&) {},
         kSendFailed,
         {sendFailedBox("Le serveur a refusé l'opération.\r\nRéponse du serveur : 550 Not enough privileges.")},
         true},
        {"login refused",
         "rw",
         [](BackupStation& st) { st.state.FtpPassword = QStringLiteral("wrong"); },
         kConnectFailed,
         {FailureBoxText(kConnectFailed, kNothingChangedText, kLoginRefusedCause)},
         true},
        {"cancelled while packing, once the upload began",
         "rw",
         [](BackupStation& st) { onceTheUploadBegan(st, [](BackupStation& s) { s.state.Cancel.raise(); }); },
         kCancelledText,
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FtpFixture fx = FtpFixture::forTest(QString::fromLatin1(c.kind));
        BackupStation st(fx);
        writeDossierOverAPreviousBackup(st);
        // prepare runs after the previous backup is in place, which onceTheUploadBegan relies on.
        c.prepare(st);
        // One info box per expected text.
        for (int i = 0; i < c.boxes.size(); ++i)
            st.prompter.expectInfo();

        EXPECT_FALSE(SendDossier(st.ports()));
        EXPECT_EQ(st.view.lastStatus(), c.lastStatus);
        EXPECT_EQ(st.view.statuses.contains(QStringLiteral("Connection à internet ...")), c.connects);
        EXPECT_EQ(st.prompter.texts(), c.boxes);
        EXPECT_EQ(st.view.busyChanges, (QList<bool>{true, false}));
        // Temp.zip must be gone from the program folder whatever the failure.
        EXPECT_FALSE(QFileInfo(st.program.file(QStringLiteral("Temp.zip"))).isFile());
        // Captions are checked only when the run set one.
        if (!st.view.captions.isEmpty()) {
            EXPECT_EQ(st.view.captions.last(), st.state.AppTitle);
        }
        expectThePreviousBackup(st);
    }
}

// A failure met on this computer (a dossier file that cannot be read or changes while it
// is packed, a folder that cannot be listed, a full program folder) is told with its
// cause and the file or folder concerned, once the upload may have begun too: the server
// keeps the previous backup and no part of the new one, locally or remotely.
TEST(SendDossier, ALocalFailureSaysItsCauseAndKeepsThePreviousBackup)
{
    using Run = std::function<std::optional<bool>(const std::function<bool()>&)>;
    // Each Run executes the work under its condition and returns the outcome or no value; the
    // EXPECT_EQ against true below passes only when there is a value and it is true.
    const Run inChild = RunInChild;
    const Run modesEnforced = RunWithFileModesEnforced;
    // Limits file size to 1 MiB (1024 × 1024 bytes); the journal added by large is many times
    // that, so writing the work archive fails once it passes that size.
    const Run fullDisk = [](const std::function<bool()>& work) { return RunUnderFileSizeLimit(1024 * 1024, work); };
    // Adds only the big journal and no action, so the failure comes from the size limit alone.
    const auto large = [](BackupStation& st) { onceTheUploadBegan(st, [](BackupStation&) {}); };
    struct Case {
        const char* what;
        std::function<void(BackupStation&)> prepare;
        Run run;
        std::function<QString(const BackupStation&)> cause;
    };
    const Case cases[] = {
        {"a dossier file shrinks while it is packed, once the upload began",
         [](BackupStation& st) {
             onceTheUploadBegan(st, [](BackupStation& s) {
                 // Cut to 1000 bytes while packing.
                 QFile::resize(s.dossierFolder() + QStringLiteral("/Zjournal.dat"), 1000);
             });
         },
         inChild, [](const BackupStation&) { return kJournalChanged; }},
        {"a dossier file is rewritten in place while it is packed, once the upload began",
         [](BackupStation& st) {
             onceTheUploadBegan(st, [](BackupStation& s) {
                 QFile journal(s.dossierFolder() + QStringLiteral("/Zjournal.dat"));
                 // Overwrites the first eight bytes in place, leaving the size as it was; this too
                 // must be caught as a change.
                 if (journal.open(QIODevice::ReadWrite))
                     journal.write("RECTIFIE");
             });
         },
         inChild, [](const BackupStation&) { return kJournalChanged; }},
        {"a dossier file cannot be read",
         [](BackupStation& st) {
             // No permission at all on one file, so with modes enforced it cannot be opened.
             QFile::setPermissions(st.dossierFolder() + QStringLiteral("/Comp2025.dat"), QFileDevice::Permissions());
         },
         modesEnforced,
         [](const BackupStation&) {
             return QStringLiteral("Le fichier 'Comp2025.dat' n'a pas pu être lu : permission refusée.");
         }},
        {"the dossier folder cannot be listed",
         [](BackupStation& st) {
             // Write and search but no read on the folder: its files can be reached, but it cannot
             // be listed.
             QFile::setPermissions(st.dossierFolder(), QFileDevice::WriteOwner | QFileDevice::ExeOwner);
         },
         modesEnforced,
         [](const BackupStation& st) {
             // arg gives the folder path, and the text adds the '/' after it.
             return QStringLiteral("Le dossier %1/ n'a pas pu être lu : permission refusée.").arg(st.dossierFolder());
         }},
        {"the program folder is full, once the upload began", large, fullDisk,
         [](const BackupStation& st) {
             return QStringLiteral("Le fichier Temp.zip n'a pas pu être écrit dans le dossier %1 : espace disque "
                                   "insuffisant.")
                 .arg(st.program.path());
         }},
        {"a folder has the work archive's name",
         [](BackupStation& st) { QDir().mkpath(st.program.file(QStringLiteral("Temp.zip"))); }, inChild,
         [](const BackupStation& st) {
             // A folder under Temp.zip's name blocks writing the work archive.
             return QStringLiteral("Le fichier Temp.zip n'a pas pu être écrit dans le dossier %1 : un dossier porte "
                                   "ce nom.")
                 .arg(st.program.path());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"));
        BackupStation st(fx);
        writeDossierOverAPreviousBackup(st);
        c.prepare(st);
        st.prompter.expectInfo();
        // Fixed heading saying the archive could not be made and the Internet backup was not
        // changed, then the case's cause after a blank line.
        const QString box = QStringLiteral("L'archive du dossier Bilvaron 'P00123-DUPONT' n'a pas pu être créée : la "
                                           "sauvegarde sur Internet n'a pas été modifiée.\r\n\r\n")
                            + c.cause(st);

        // Run in a child, as the failure may need it: only the outcome comes back.
        EXPECT_EQ(c.run([&] {
            const bool sent = SendDossier(st.ports());
            const bool told = st.prompter.texts() == QStringList{box} && st.view.lastStatus() == kSendFailed;
            // A mismatch is printed so that it shows in the log when only false comes back.
            if (!told)
                std::fprintf(stderr, "told: %s\n", qPrintable(st.prompter.texts().join(u'|')));
            return !sent && told;
        }),
                  true);
        // Gives the dossier folder back its owner rights, which two cases took away.
        QFile::setPermissions(st.dossierFolder(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        expectThePreviousBackup(st);
        // Neither Temp.zip nor any file whose name starts with it, hidden ones included, remains
        // in the program folder.
        EXPECT_EQ(QDir(st.program.path()).entryList({QStringLiteral("Temp.zip*")}, QDir::Files | QDir::Hidden),
                  QStringList());
    }
}

// Refused before anything is packed: the box says why the dossier folder let it down.
TEST(SendDossier, ADossierFolderThatCannotBeReadOrWrittenIsRefusedWithItsCause)
{
    // Ending shared by both expected causes.
    const QString denied = QStringLiteral(" : permission refusée.");
    const struct {
        const char* what;
        QFileDevice::Permissions mode;
        QString box; // %1: the dossier folder
    } cases[] = {
        {"no access to the folder", QFileDevice::Permissions(),
         QStringLiteral("Le Dossier Bilvaron 'P00123-DUPONT' est introuvable !\r\n\r\nLe dossier %1 ne peut pas être "
                        "lu")
             + denied},
        {"a folder that cannot be written", QFileDevice::ReadOwner | QFileDevice::ExeOwner,
         QStringLiteral("Impossible d'écrire Intitule.dat dans le dossier %1 : la sauvegarde sur Internet n'a pas été "
                        "modifiée.\r\n\r\nLe dossier %1 ne peut pas être écrit")
             + denied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"));
        BackupStation st(fx);
        writeDossierOverAPreviousBackup(st);
        QFile::setPermissions(st.dossierFolder(), c.mode);
        st.prompter.expectInfo();
        // arg replaces every %1, both in the second case, with the folder and a trailing '/'.
        const QString box = c.box.arg(st.dossierFolder() + u'/');
        EXPECT_EQ(RunWithFileModesEnforced([&] {
                      // In the first case the dossier is reported missing with the cause; in the
                      // second, writing Intitule.dat fails.
                      const bool refused = !SendDossier(st.ports()) && st.prompter.texts() == QStringList{box};
                      if (!refused)
                          std::fprintf(stderr, "told: %s\n", qPrintable(st.prompter.texts().join(u'|')));
                      return refused;
                  }),
                  true);
        QFile::setPermissions(st.dossierFolder(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        expectThePreviousBackup(st);
    }
}

TEST(SendDossier, AnAccountThatCannotRenameStoresUnderTheFinalNameOnceTheCopyIsChecked)
{
    // With the "storeonly" kind, the first send and a second one over it both end with the single
    // final name holding the latest files.
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("storeonly"));
    BackupStation st(fx);
    st.writeDossier(BackupStation::sampleDossier());
    ASSERT_TRUE(SendAsBackup(st)); // the first backup
    EXPECT_EQ(st.remoteNames(), QStringList{kArchive});

    auto files = BackupStation::sampleDossier();
    // Noise makes the second archive's content differ from the first.
    files.insert(QStringLiteral("Comp2025.dat"), Noise(5000));
    st.writeDossier(files);
    st.resetDoubles();
    ASSERT_TRUE(SendAsBackup(st)); // over the previous one
    EXPECT_EQ(st.remoteNames(), QStringList{kArchive});
    EXPECT_EQ(UnpackArchive(st.remoteArchive(), QStringLiteral("KEYP00123")), files);

    // The final name cannot be written: the checked copy stays, and the box says where.
    QFile::remove(st.remoteArchive());
    // A folder now sits at the final name, so storing there fails.
    ASSERT_TRUE(QDir().mkpath(st.remoteArchive()));
    st.resetDoubles();
    st.prompter.expectInfo();
    EXPECT_FALSE(SendDossier(st.ports()));
    const QStringList names = st.remoteNames(); // files only: the final name is a folder
    ASSERT_EQ(names.size(), 1);
    const QString copy = names[0];
    // The copy keeps the hidden upload name: '~', the archive name, the run tag, then ".envoi".
    EXPECT_TRUE(copy.startsWith(QStringLiteral("~P00123-DUPONT.zip.")) && copy.endsWith(QStringLiteral(".envoi")));
    // The copy unpacks to the files just sent.
    EXPECT_EQ(UnpackArchive(st.fx.agaFolder(st.state.AgaDest) + u'/' + copy, QStringLiteral("KEYP00123")), files);
    ASSERT_EQ(st.prompter.texts().size(), 1);
    const QString text = st.prompter.texts()[0];
    EXPECT_TRUE(text.startsWith(kSendFailed)) << text.toStdString();
    // The box ends by naming the copy and asking for the send to be done again.
    EXPECT_TRUE(text.endsWith(QStringLiteral("une copie complète et vérifiée reste sur le serveur sous le nom ") + copy
                              + QStringLiteral(". Recommencez l'envoi.")))
        << text.toStdString();
}

TEST(SendDossier, MissingDossierIsNotSent)
{
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"));
    BackupStation st(fx);
    auto files = BackupStation::sampleDossier();
    // Without Dossier.dat the dossier counts as missing even though its folder exists.
    files.remove(QStringLiteral("Dossier.dat"));
    st.writeDossier(files);
    st.prompter.expectInfo();
    EXPECT_FALSE(SendDossier(st.ports()));
    EXPECT_EQ(st.prompter.texts(), QStringList{"Le Dossier Bilvaron 'P00123-DUPONT' est introuvable !"});
    EXPECT_EQ(st.prompter.boxes()[0].icon, Prompter::Icon::Information);
    EXPECT_EQ(st.prompter.boxes()[0].title, st.state.AppTitle);
    // Refused before any status, busy layout or server contact, with an Information icon.
    EXPECT_TRUE(st.view.statuses.isEmpty());
    EXPECT_TRUE(st.view.busyChanges.isEmpty());
    EXPECT_TRUE(st.remoteNames().isEmpty());
}

} // namespace sauvnet
