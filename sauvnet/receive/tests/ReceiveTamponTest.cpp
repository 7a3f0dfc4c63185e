// "&Recevoir" and "&Visualiser" against the FTP fixture.
#include "transfer/ReceiveTampon.h"
#include "receive/ViewTampon.h"
#include "store/RemoteTimes.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/RecordingView.h"
#include "testsupport/ScriptedPrompter.h"
#include "testsupport/transfer/ReceptionTestSupport.h"

#include "core/FailureBox.h"
#include "core/IniFile.h"
#include "transfer/ReceptionSettings.h"

#include <gtest/gtest.h>

namespace sauvnet {

using namespace reception;

namespace {

// Runs the Tampon reception and viewing workflows against the FTP fixture and checks every box,
// status and file they leave behind. Each Reception gets its own fixture account, station and
// temporary HOME. A test places one variant of the remote archive, queues the prompter's answers
// from a list of Box values and runs ReceiveTampon or ViewTampon. It then compares the prompter's
// texts, the view's last status, which medium holds a copy, whether the archive is still on the
// server, and that the program folder keeps no working files. CopyTampon is also tested alone for
// replacement in one step, failure under a size limit, and links at the target.
const QString kCrLf2 = QStringLiteral("\r\n\r\n");
const QString kDone = QStringLiteral("Réception du fichier Tampon.dat terminé sans erreur.");
// In the table, this note follows every failure whose deletion option is on; the failures with the
// option off show no such note.
const QString kKept = kCrLf2 + QStringLiteral("Le fichier Tampon.dat est conservé sur Internet.");
const QString kNoArchive = QStringLiteral("Aucun fichier Tampon.dat présent sur Internet !");
const QString kReceiveError = QStringLiteral("Erreur pendant la réception du fichier.");

// The archive the server holds: the dossier's own, variants that must fail or succeed in a given
// way, or a good archive under another dossier's name.
enum class Remote { Sent, WrongKey, Damaged, Unprotected, UpperCase, OtherDossier };
// Where a received copy can land; None means no copy anywhere.
enum class Medium { None, Dossier, Documents, DriveC };

// A box the workflow shows; questions carry the scripted answer.
struct Box {
    QString text;
    std::optional<bool> answer = std::nullopt;
};

QString fileDate()
{
    // The archive's time text, built with RemoteFileTimeTexts from kSent, so the expected boxes
    // and the viewer's date follow that helper's format.
    return RemoteFileTimeTexts(kSent, 1, QDate(2005, 3, 15), false).longText;
}

QString details()
{
    // Dossier number, title, file name and date, appended to both confirmation questions.
    return ReceptionDetails(kNum, kTitle, QStringLiteral("Fichier Tampon.dat"), fileDate());
}

Box first(bool ok)
{
    return {QStringLiteral("Confirmez-vous la réception du fichier Tampon.dat ?") + details(), ok};
}
Box second(bool ok)
{
    // The second question is the one whose default button must be Cancel, as expectBoxes checks.
    return {QStringLiteral("Etes-vous bien sûr pour cette réception du fichier Tampon.dat ?") + details(), ok};
}
// cause: %1 stands for the test's folder.
Box copyFailed(const char* dest, const QString& cause, const QString& note = QString())
{
    return {QStringLiteral("Impossible de copier le fichier Tampon.dat sur le support !") + kCrLf2
            + QString::fromUtf8(dest) + kCrLf2 + cause + note};
}
Box fetchFailed(FetchResult result, const QString& note = QString())
{
    // note is appended after the failure text; it carries kKept or the full-disk detail.
    return {FetchFailureText(result) + note};
}

QByteArray remoteBytes(Remote remote, const QByteArray& tampon)
{
    // good is sealed with kZipKey followed by the dossier number; Sent and OtherDossier both
    // return it unchanged.
    const QByteArray good = TamponArchive(tampon, kZipKey + kNum);
    switch (remote) {
    // AES: the traditional encryption's one check byte lets one wrong password in 256
    // through, and the archive then reads as damaged.
    case Remote::WrongKey:
        return TamponArchive(tampon, QStringLiteral("OTHER") + kNum, QStringLiteral("Tampon.dat"),
                             ZipEncryption::Aes256);
    // Keeps only the first half of the archive's bytes.
    case Remote::Damaged: return good.left(good.size() / 2);
    // An empty password gives an archive without protection.
    case Remote::Unprotected: return TamponArchive(tampon, QString());
    case Remote::UpperCase: return TamponArchive(tampon, kZipKey + kNum, QStringLiteral("TAMPON.DAT"));
    case Remote::Sent:
    case Remote::OtherDossier: break;
    }
    return good;
}

QString placedName(Remote remote)
{
    // OtherDossier places the P00124 archive, so no archive named for the current dossier exists.
    return remote == Remote::OtherDossier ? ArchiveName(QStringLiteral("P00124"), QStringLiteral("MARTIN"))
                                          : ArchiveName();
}

// HOME and XDG folders of a test, so that the documents folder is a temporary one.
class ScopedHome {
public:
    // Saves both variables before setting them and puts the saved values back on destruction.
    // Copying is deleted, so the values are restored only once.
    explicit ScopedHome(const QString& home) : m_home(qgetenv("HOME")), m_config(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", home.toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    }
    ~ScopedHome()
    {
        qputenv("HOME", m_home);
        qputenv("XDG_CONFIG_HOME", m_config);
    }
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

private:
    QByteArray m_home;
    QByteArray m_config;
};

// One reception set up on its own fixture account.
struct Reception {
    // Member order matters: station is built from fx, and home from station's folder.
    FtpFixture fx;
    Station station;
    ScopedHome home;
    RecordingView view;
    ScriptedPrompter prompter;
    QByteArray tampon = SampleTampon(80);

    // index gives each case its own account, reception_0, reception_1 and so on, so cases do not
    // share a remote folder.
    Reception(const char* kind, int index)
        : fx(FtpFixture::forTest(QString::fromLatin1(kind), QStringLiteral("reception_%1").arg(index))), station(fx),
          home(station.dir.file(QStringLiteral("home")))
    {
        // Only the c folder is created. LecteurA points at a disquette folder that does not exist,
        // and LecteurB is never written; these give the table's two copy failures.
        QDir().mkpath(station.dir.file(QStringLiteral("c")));
        WriteIni(station.state.files().settings(), kTamponSection, QStringLiteral("LecteurA"),
                 station.dir.file(QStringLiteral("disquette")));
        WriteIni(station.state.files().settings(), kTamponSection, QStringLiteral("LecteurC"),
                 station.dir.file(QStringLiteral("c")));
    }
    QString folder() const { return fx.agaFolder(kAga); }
    void place(Remote remote) { PlaceRemote(folder(), placedName(remote), remoteBytes(remote, tampon)); }
    // Queues one answer per Box, in order: a yes or no for a question, and an acknowledgment for
    // an information box. The order must match the boxes the workflow shows.
    void script(const QList<Box>& boxes)
    {
        for (const Box& b : boxes) {
            if (b.answer)
                prompter.answer(*b.answer);
            else
                prompter.expectInfo();
        }
    }
    // The path the copy is expected at on each medium. Documents lies under the temporary HOME,
    // and None gives an empty path.
    QString copyOn(Medium medium) const
    {
        switch (medium) {
        case Medium::Dossier: return station.state.DossierPath + QStringLiteral("Tampon.dat");
        case Medium::Documents: return station.dir.file(QStringLiteral("home/Documents/Tampon.dat"));
        case Medium::DriveC: return station.dir.file(QStringLiteral("c/Tampon.dat"));
        case Medium::None: break;
        }
        return QString();
    }
    void expectBoxes(const QList<Box>& expected) const
    {
        QStringList texts;
        for (const Box& b : expected)
            texts << (b.text.contains(QStringLiteral("%1")) ? b.text.arg(station.dir.path()) : b.text);
        EXPECT_EQ(prompter.texts(), texts);
        for (const ScriptedPrompter::Box& b : prompter.boxes()) {
            EXPECT_EQ(b.title, kAppTitle);
            // Cancel is expected as the default only for the second question, which starts with
            // Etes-vous.
            EXPECT_EQ(b.cancelIsDefault, b.text.startsWith(QStringLiteral("Etes-vous"))) << b.text.toStdString();
        }
    }
    void expectProgramFolderClean() const
    {
        // Both working files in the program folder must be gone after any outcome, success or
        // failure.
        EXPECT_FALSE(QFile::exists(station.program(QStringLiteral("Tampon.dat"))));
        EXPECT_FALSE(QFile::exists(station.program(QStringLiteral("Temp.zip"))));
    }
};

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A missing file reads as an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct ReceiveCase {
    const char* what;
    const char* kind;
    Remote remote;
    CopyMode mode;
    // Passed as the second reception option. After a successful copy with it on, the archive is
    // expected gone from the server.
    bool effaceAuto;
    QList<Box> boxes;
    QString status; // the last status text
    Medium copiedTo;
    bool remains; // the placed archive is still on the server
};

} // namespace

TEST(ReceiveTampon, ReceptionToEachMediumAndEveryWayItStops)
{
    const QString done = QStringLiteral("Réception terminé.");
    const QString cancelled = QStringLiteral("Pas de réception.");
    const QString deletionRefused = kCrLf2 + QStringLiteral("Impossible d'effacer le fichier Tampon.dat sur Internet.");
    // In the table, the two drive failures leave the last status at the copy-in-progress text. The
    // cancelled cases show no box after the refused one. The "ro" account keeps the archive after
    // a successful copy and adds the deletion refusal to the completion text.
    const ReceiveCase cases[] = {
        {"to the dossier folder, server copy kept",
         "rw",
         Remote::Sent,
         CopyMode::DossierCompta,
         false,
         {first(true), second(true), {kDone}},
         done,
         Medium::Dossier,
         true},
        {"to the documents folder, server copy deleted",
         "rw",
         Remote::Sent,
         CopyMode::Documents,
         true,
         {first(true), second(true), {kDone}},
         done,
         Medium::Documents,
         false},
        {"to the root of C:",
         "rw",
         Remote::Sent,
         CopyMode::DriveC,
         true,
         {first(true), second(true), {kDone}},
         done,
         Medium::DriveC,
         false},
        {"to a floppy drive that is not there",
         "rw",
         Remote::Sent,
         CopyMode::DriveA,
         true,
         {first(true), second(true),
          copyFailed("Unité de disquette A:",
                     QStringLiteral("Le dossier %1/disquette n'existe pas : le support est-il en place ?"), kKept)},
         QStringLiteral("Copie en cours sur Unité de disquette A: ..."),
         Medium::None,
         true},
        {"to a drive without its folder setting",
         "rw",
         Remote::Sent,
         CopyMode::DriveB,
         false,
         {first(true), second(true),
          copyFailed("Unité de disquette B:",
                     QStringLiteral("Aucun dossier n'est indiqué pour ce support dans Sauvnet.ini ([TamponDat] "
                                    "LecteurB)."))},
         QStringLiteral("Copie en cours sur Unité de disquette B: ..."),
         Medium::None,
         true},
        {"cancelled at the first question",
         "rw",
         Remote::Sent,
         CopyMode::DossierCompta,
         true,
         {first(false)},
         cancelled,
         Medium::None,
         true},
        {"cancelled at the second question",
         "rw",
         Remote::Sent,
         CopyMode::DossierCompta,
         true,
         {first(true), second(false)},
         cancelled,
         Medium::None,
         true},
        {"no archive for the dossier",
         "rw",
         Remote::OtherDossier,
         CopyMode::DossierCompta,
         true,
         {{kNoArchive}},
         QStringLiteral("Aucun fichier Tampon.dat sur Internet."),
         Medium::None,
         true},
        {"download dropped by the server",
         "drop100",
         Remote::Sent,
         CopyMode::DossierCompta,
         true,
         {first(true), second(true), fetchFailed(FetchResult::Interrupted, kKept)},
         kReceiveError,
         Medium::None,
         true},
        {"archive of another password",
         "rw",
         Remote::WrongKey,
         CopyMode::DossierCompta,
         true,
         {first(true), second(true), fetchFailed(FetchResult::WrongPassword, kKept)},
         kReceiveError,
         Medium::None,
         true},
        {"archive planted without the password",
         "rw",
         Remote::Unprotected,
         CopyMode::DossierCompta,
         true,
         {first(true), second(true), fetchFailed(FetchResult::Unprotected, kKept)},
         kReceiveError,
         Medium::None,
         true},
        {"member name in capitals",
         "rw",
         Remote::UpperCase,
         CopyMode::DossierCompta,
         true,
         {first(true), second(true), {kDone}},
         done,
         Medium::Dossier,
         false},
        {"damaged archive",
         "rw",
         Remote::Damaged,
         CopyMode::DossierCompta,
         false,
         {first(true), second(true), fetchFailed(FetchResult::Damaged)},
         kReceiveError,
         Medium::None,
         true},
        {"server refuses the deletion",
         "ro",
         Remote::Sent,
         CopyMode::DossierCompta,
         true,
         {first(true), second(true), {kDone + deletionRefused}},
         done,
         Medium::Dossier,
         true},
    };
    // Cut at each of its four attempts (the first and three resumes).
    ASSERT_GT(remoteBytes(Remote::Sent, SampleTampon(80)).size(), 100 * 4) << "the dropped download must stop early";
    // index runs across all cases, so each Reception uses a fresh account.
    int index = 0;
    for (const ReceiveCase& c : cases) {
        SCOPED_TRACE(c.what);
        Reception r(c.kind, index++);
        r.place(c.remote);
        r.script(c.boxes);
        // The options are true, the case's deletion setting and its medium.
        const TamponOutcome outcome = ReceiveTampon(r.station.ports(r.view, r.prompter), {true, c.effaceAuto, c.mode});

        r.expectBoxes(c.boxes);
        EXPECT_EQ(r.view.lastStatus(), c.status);
        // Only a copy on a medium counts as done; every other case must report not done.
        EXPECT_EQ(outcome.done, c.copiedTo != Medium::None);
        EXPECT_EQ(RemoteExists(r.folder(), placedName(c.remote)), c.remains);
        // Each of the three checked media must hold a file exactly when it is the expected one.
        for (Medium m : {Medium::Dossier, Medium::Documents, Medium::DriveC})
            EXPECT_EQ(QFile::exists(r.copyOn(m)), m == c.copiedTo) << r.copyOn(m).toStdString();
        if (c.copiedTo != Medium::None) {
            EXPECT_EQ(readFile(r.copyOn(c.copiedTo)), r.tampon);
        }
        r.expectProgramFolderClean();
        // The view goes busy once and back once, whatever the outcome, including a cancel at the
        // first question.
        EXPECT_EQ(r.view.busyChanges, QList<bool>({true, false}));
        // When a caption was set at all, the last one must be the application title.
        if (!r.view.captions.isEmpty()) {
            EXPECT_EQ(r.view.captions.last(), kAppTitle);
        }
    }
}

TEST(ReceiveTampon, LoginRefusedChangesNothing)
{
    Reception r("rw", 0);
    r.place(Remote::Sent);
    r.station.state.FtpPassword = QStringLiteral("wrong");
    // A refused login shows one failure box and stops before any question; the archive stays and
    // nothing is written locally.
    r.prompter.expectInfo();
    const TamponOutcome outcome =
        ReceiveTampon(r.station.ports(r.view, r.prompter), {true, true, CopyMode::DossierCompta});
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(r.prompter.texts(), QStringList{FailureBoxText(QStringLiteral("Connection au site impossible."),
                                                             kNothingChangedText, kLoginRefusedCause)});
    EXPECT_EQ(r.view.lastStatus(), QStringLiteral("Connection au site impossible."));
    EXPECT_TRUE(RemoteExists(r.folder(), ArchiveName()));
    r.expectProgramFolderClean();
}

TEST(ReceiveTampon, FullDiskIsAFailureThatKeepsTheServerCopyAndTheMediumsFile)
{
    Reception r("rw", 0);
    r.place(Remote::Sent);
    // A file already on the medium must come through the failure unchanged.
    const QString medium = r.copyOn(Medium::Dossier);
    QDir().mkpath(QFileInfo(medium).absolutePath());
    {
        QFile old(medium);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier Tampon file");
    }
    // The tampon must exceed the 8192-byte file size limit, so writing it in the program folder
    // cannot finish.
    ASSERT_GT(r.tampon.size(), 8192);
    // The box names the full folder; the child tells only whether it did.
    const Box full =
        fetchFailed(FetchResult::CannotWrite,
                    kCrLf2
                        + QStringLiteral("Le dossier %1 ne peut pas être écrit : espace disque insuffisant.")
                              .arg(r.station.state.ProgramDir)
                        + kKept);
    // The lambda's result is false only when nothing was received and the third box is exactly the
    // full-disk text.
    const auto receivedOrUntold = RunUnderFileSizeLimit(8192, [&] {
        // The third Box has no text: only its acknowledgment is queued, and its text is compared
        // inside the lambda.
        r.script({first(true), second(true), {QString()}});
        const bool received =
            ReceiveTampon(r.station.ports(r.view, r.prompter), {true, true, CopyMode::DossierCompta}).done;
        return received || r.prompter.texts().value(2) != full.text;
    });
    EXPECT_EQ(receivedOrUntold, false);
    // The server archive, the medium's earlier content and the clean program folder are checked
    // after the limited run.
    EXPECT_TRUE(RemoteExists(r.folder(), ArchiveName()));
    EXPECT_EQ(readFile(medium), QByteArray("earlier Tampon file"));
    r.expectProgramFolderClean();
}

TEST(ReceiveTampon, CopyReplacesTheMediumsFileInOneStep)
{
    TempDir dir;
    const QString source = dir.write(QStringLiteral("programme/Tampon.dat"), "NEW");
    const QString target = dir.write(QStringLiteral("c/Tampon.dat"), "OLD CONTENT");
    EXPECT_TRUE(CopyTampon(source, target));
    EXPECT_EQ(dir.read(QStringLiteral("c/Tampon.dat")), "NEW");
    // Only Tampon.dat remains in the folder, hidden entries included, so no temporary file is left
    // beside it.
    EXPECT_EQ(QDir(dir.file(QStringLiteral("c"))).entryList(QDir::Files | QDir::Hidden), QStringList{"Tampon.dat"});
    // A source that cannot be read leaves the medium's file as it was, with nothing beside it.
    EXPECT_FALSE(CopyTampon(dir.file(QStringLiteral("absent")), target));
    EXPECT_EQ(dir.read(QStringLiteral("c/Tampon.dat")), "NEW");
    EXPECT_EQ(QDir(dir.file(QStringLiteral("c"))).entryList(QDir::Files | QDir::Hidden), QStringList{"Tampon.dat"});
    // Nor does a disk that takes only part of it.
    dir.write(QStringLiteral("programme/Tampon.dat"), QByteArray(14106, 'T'));
    // 14106 bytes against a 4096-byte limit makes the copy fail part way, and the target must
    // still read NEW.
    EXPECT_EQ(RunUnderFileSizeLimit(4096, [&] { return CopyTampon(source, target); }), false);
    EXPECT_EQ(dir.read(QStringLiteral("c/Tampon.dat")), "NEW");
    EXPECT_EQ(QDir(dir.file(QStringLiteral("c"))).entryList(QDir::Files | QDir::Hidden), QStringList{"Tampon.dat"});
    // A target in a missing folder and an empty target both fail.
    EXPECT_FALSE(CopyTampon(source, dir.file(QStringLiteral("absent/Tampon.dat"))));
    EXPECT_FALSE(CopyTampon(source, QString()));
}

// At every medium a copy goes to, a link at Tampon.dat's place is replaced by the copy:
// what it points to, a file or nothing, stays as it was.
TEST(ReceiveTampon, ACopyReplacesALinkAtItsPlaceNeverWhatItPointsTo)
{
    Reception r("rw", 0);
    // The disquette folder is created here so that the DriveA target can be linked and written.
    QDir().mkpath(r.station.dir.file(QStringLiteral("disquette")));
    const QString source = r.station.dir.write(QStringLiteral("recu/Tampon.dat"), r.tampon);
    for (const CopyMode mode : {CopyMode::DossierCompta, CopyMode::DriveA, CopyMode::DriveC, CopyMode::Documents})
        for (const bool dangling : {false, true}) {
            SCOPED_TRACE(ModeCopyItems().value(static_cast<int>(mode)).toStdString() + (dangling ? ", dangling" : ""));
            const QString target = TamponCopyTarget(mode, r.station.state);
            ASSERT_FALSE(target.isEmpty());
            const QString elsewhere = r.station.dir.file(QStringLiteral("ailleurs/Precieux"));
            // The link's destination is removed first and recreated only when not dangling, so
            // each pass starts from a known state.
            QFile::remove(elsewhere);
            if (!dangling)
                r.station.dir.write(QStringLiteral("ailleurs/Precieux"), "precious");
            // QFile::link does not replace an existing file, so any earlier target is removed
            // before the link is made.
            QFile::remove(target);
            ASSERT_TRUE(QFile::link(elsewhere, target));
            EXPECT_TRUE(CopyTampon(source, target));
            EXPECT_FALSE(QFileInfo(target).isSymLink());
            EXPECT_EQ(readFile(target), r.tampon);
            EXPECT_EQ(readFile(elsewhere), dangling ? QByteArray() : QByteArray("precious"));
            EXPECT_EQ(QFile::exists(elsewhere), !dangling);
        }
}

struct ViewCase {
    const char* what;
    Remote remote;
    QList<Box> boxes;
    // shown tells whether the viewer callback must run and the outcome be done.
    bool shown;
};

TEST(ReceiveTampon, ViewingNeverAsksNorDeletes)
{
    const ViewCase cases[] = {
        {"the dossier's file", Remote::Sent, {}, true},
        {"an archive of another password", Remote::WrongKey, {fetchFailed(FetchResult::WrongPassword)}, false},
        {"no archive for the dossier", Remote::OtherDossier, {{kNoArchive}}, false},
    };
    int index = 0;
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.what);
        Reception r("rw", 100 + index++);
        // EffaceAuto is set in the settings file, yet viewing must still leave every archive on
        // the server.
        WriteIni(r.station.state.files().settings(), kTamponSection, QStringLiteral("EffaceAuto"),
                 QStringLiteral("-1"));
        r.place(c.remote);
        r.script(c.boxes);
        QStringList shownDates;
        QByteArray shownBytes;
        // The callback reads the program folder's Tampon.dat while it exists; after ViewTampon
        // returns, expectProgramFolderClean checks that it is gone.
        const TamponOutcome outcome = ViewTampon(r.station.ports(r.view, r.prompter), [&](const QString& date) {
            shownDates << date;
            shownBytes = readFile(r.station.program(QStringLiteral("Tampon.dat")));
        });
        r.expectBoxes(c.boxes);
        // A shown file gets exactly one date, the same text that fileDate builds.
        EXPECT_EQ(shownDates, c.shown ? QStringList{fileDate()} : QStringList{});
        EXPECT_EQ(shownBytes, c.shown ? r.tampon : QByteArray());
        EXPECT_EQ(outcome.done, c.shown);
        EXPECT_TRUE(RemoteExists(r.folder(), placedName(c.remote)));
        EXPECT_FALSE(QFile::exists(r.copyOn(Medium::Dossier)));
        r.expectProgramFolderClean();
        if (c.shown) {
            // The view's topmost flag is expected to be set to false and then to true, in that
            // order.
            EXPECT_EQ(r.view.topmost, QList<bool>({false, true}));
        }
    }
}

} // namespace sauvnet
