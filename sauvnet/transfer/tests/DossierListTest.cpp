// Reading the destination's backups against the FTP fixture, and choosing one.
#include "transfer/DossierList.h"
#include "core/FailureBox.h"
#include "core/RunState.h"
#include "store/Connectivity.h"
#include "testsupport/FtpFixture.h"
#include "testsupport/RecordingView.h"
#include "testsupport/ScriptedPrompter.h"
#include "testsupport/TempDir.h"
#include "testsupport/transfer/ListsTestSupport.h"
#include "transfer/DossierSelection.h"

#include <QDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {

// Destination folder that stateFor uses by default and that the first test fills with remote
// archives.
const QString kAga = QStringLiteral("AGA28");

// The outcome of one ConnectAndFill run: its return value, how many times the fill callback was
// called, and the rows of the last call only.
struct ListRun {
    bool ran = false;
    int shows = 0;
    QList<DossierRow> rows;
};

// Uses a PermanentConnectivity, so each case is decided by the FTP fixture and the run state
// rather than by the internet check.
ListRun readList(RunState& state, RecordingView& view, ScriptedPrompter& prompter)
{
    ListRun run;
    PermanentConnectivity net;
    run.ran = ConnectAndFill(
        state, view, prompter, net,
        [&run](const QList<DossierRow>& rows) {
            // Each call replaces the rows instead of appending, so a listing that first clears the
            // view and then fills it leaves only the filled list here.
            ++run.shows;
            run.rows = rows;
        },
        FtpTimeouts{3, 3, 1024, 2});
    return run;
}

// The folder of the current dossier lies beside the others, in `parent`.
RunState stateFor(const FtpFixture& fx, const TempDir& local, const QString& aga = kAga)
{
    RunState state;
    // AgaDest is assigned after fx.apply, so the folder given here is the one listed, whatever
    // apply writes into the state.
    fx.apply(state);
    state.AgaDest = aga;
    // Only the parent of this path matters for the comparison: MakeLocalDossier puts the other
    // dossiers in local.path(), and P00001 itself need not exist.
    state.DossierPath = local.path() + QStringLiteral("/P00001/");
    return state;
}

// The test does not rely on the order of the server's listing. Sorting by number lets the expected
// table be compared index by index. The list is taken by value, so the caller's copy keeps its
// order.
QList<DossierRow> byNumber(QList<DossierRow> rows)
{
    std::sort(rows.begin(), rows.end(), [](const DossierRow& a, const DossierRow& b) { return a.number < b.number; });
    return rows;
}

} // namespace

// Ten names go into AGA28, but only the six shaped like "letter P or S, five digits, dash, title,
// .zip" are expected as rows. The lowercase prefix, the x prefix, the -tp archive, the name with
// backslashes, the P00999 folder and the AGA44 archive must all be left out.
TEST(DossierList, KeepsBackupsAndComparesThemWithLocalDossiers)
{
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"));
    const QString folder = fx.agaFolder(kAga);
    PlaceRemote(folder, QStringLiteral("P00123-MARTIN SARL.zip"), 100);
    PlaceRemote(folder, QStringLiteral("P00124-M. DUPONT.zip"), 0);
    PlaceRemote(folder, QStringLiteral("P00125-MARTIN, DUPONT.zip"), 2'500'000);
    PlaceRemote(folder, QStringLiteral("P00126-Société Générale.zip"), 1024);
    PlaceRemote(folder, QStringLiteral("S00001-ABSENT.zip"), 2047);
    PlaceRemote(folder, QStringLiteral("S00002-A.B.zip"), 5);
    // This archive shares P00123 with the first one, yet only one P00123 row is expected, with
    // size 100, so -tp archives are not counted as backups.
    PlaceRemote(folder, QStringLiteral("P00123-MARTIN SARL-tp.zip")); // Tampon archive
    PlaceRemote(folder, QStringLiteral("p00127-lower.zip"));
    PlaceRemote(folder, QStringLiteral("x00123-A.zip"));
    PlaceRemote(folder, QStringLiteral("P\\..\\.-EVIL.zip")); // would leave the dossiers' folder
    // A folder named like a dossier is expected to give no row.
    QDir().mkpath(folder + QStringLiteral("/P00999"));
    PlaceRemote(fx.agaFolder(QStringLiteral("AGA44")), QStringLiteral("P00500-OTHER.zip"));

    TempDir local;
    // Only the first line of the title file counts, so the trailing CR LF must not make the titles
    // differ.
    MakeLocalDossier(local.path(), QStringLiteral("P00123"), QStringLiteral("MARTIN SARL\r\n"));
    // The quotes are expected to be stripped, giving SameTitle.
    MakeLocalDossier(local.path(), QStringLiteral("P00124"), QStringLiteral("\"M. DUPONT\""));
    // The unquoted comma ends the first field, so the local title is only the part before it and
    // the state is OtherTitle.
    MakeLocalDossier(local.path(), QStringLiteral("P00125"), QStringLiteral("MARTIN, DUPONT"));
    // With no title content, the local title reads "Intitulé non précisé", and a different title
    // means OtherTitle.
    MakeLocalDossier(local.path(), QStringLiteral("P00126"), std::nullopt);

    RunState state = stateFor(fx, local);
    RecordingView view;
    ScriptedPrompter prompter;
    const ListRun run = readList(state, view, prompter);

    EXPECT_TRUE(run.ran);
    EXPECT_EQ(run.shows, 2); // emptied first, then filled in one go
    // Listed in number order to match byNumber. Each size is the byte count given to PlaceRemote
    // above.
    const struct {
        const char* number;
        const char* remoteTitle;
        const char* localTitle;
        qint64 size;
        LocalState state;
    } expected[] = {
        {"P00123", "MARTIN SARL", "MARTIN SARL", 100, LocalState::SameTitle},
        {"P00124", "M. DUPONT", "M. DUPONT", 0, LocalState::SameTitle},
        {"P00125", "MARTIN, DUPONT", "MARTIN", 2'500'000, LocalState::OtherTitle},
        {"P00126", "Société Générale", "Intitulé non précisé", 1024, LocalState::OtherTitle},
        {"S00001", "ABSENT", "Pas de dossier", 2047, LocalState::Absent},
        {"S00002", "A.B", "Pas de dossier", 5, LocalState::Absent},
    };
    const QList<DossierRow> rows = byNumber(run.rows);
    // This is an ASSERT so that the loop below never indexes past a short list.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].number);
        EXPECT_EQ(rows[i].number, QString::fromUtf8(expected[i].number));
        EXPECT_EQ(rows[i].remoteTitle, QString::fromUtf8(expected[i].remoteTitle));
        EXPECT_EQ(rows[i].localTitle, QString::fromUtf8(expected[i].localTitle));
        EXPECT_EQ(rows[i].size, expected[i].size);
        EXPECT_EQ(rows[i].state, expected[i].state);
        // The time comes from the server listing and depends on when the files were placed, so
        // only its validity is checked.
        EXPECT_TRUE(rows[i].lastWrite.isValid());
    }
    // The total counts only the six rows that were kept.
    EXPECT_EQ(view.statuses,
              (QStringList{QStringLiteral("Connection à internet ..."), QStringLiteral("Connection au site ..."),
                           QStringLiteral("Lecture des dossiers ..."), QStringLiteral("Total : 6 dossier(s)")}));
    // Busy is set once for the whole run and cleared once at its end.
    EXPECT_EQ(view.busyChanges, (QList<bool>{true, false}));
    EXPECT_TRUE(prompter.boxes().isEmpty());
}

TEST(DossierList, EmptyMissingOrUnreachableFolders)
{
    // The AGA00 folder is filled with 40 archives in every case. Each row pairs a fixture kind and
    // a destination with the expected return, row count and final status. Only the refused login
    // also expects a box.
    const struct {
        const char* what;
        const char* kind;
        const char* aga;
        bool badPassword;
        bool listed;
        int rows;
        const char* lastStatus;
    } cases[] = {
        {"HorsAGA lists AGA00", "rw", "AGA00", false, true, 40, "Total : 40 dossier(s)"},
        {"empty folder", "rw", "AGA44", false, true, 0, "Total : 0 dossier(s)"},
        {"folder missing on the server", "rw", "AGA99", false, false, 0,
         "Lecture des dossiers impossible : le dossier AGA99 est absent du site."},
        {"listing cut by the server", "drop200", "AGA00", false, false, 0,
         "Lecture des dossiers impossible : la connexion au site a été interrompue."},
        {"listing dripped by the server", "drip", "AGA00", false, false, 0,
         "Lecture des dossiers impossible : le site envoie la liste trop lentement."},
        {"login refused", "rw", "AGA00", true, false, 0, "Connection au site impossible."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FtpFixture fx = FtpFixture::forTest(QString::fromLatin1(c.kind));
        for (int i = 0; i < 40; ++i) // a listing far longer than what the cut lets through
            PlaceRemote(fx.agaFolder(QStringLiteral("AGA00")),
                        QStringLiteral("P%1-HORS AGA.zip").arg(i, 5, 10, QLatin1Char('0')));
        TempDir local;
        RunState state = stateFor(fx, local, QString::fromLatin1(c.aga));
        RecordingView view;
        ScriptedPrompter prompter;
        // The wrong password is the only case that scripts a box, so every other failure has to be
        // reported by status alone.
        if (c.badPassword) {
            state.FtpPassword = QStringLiteral("wrong");
            prompter.expectInfo();
        }
        const ListRun run = readList(state, view, prompter);
        EXPECT_EQ(prompter.texts(), c.badPassword
                                        ? QStringList{FailureBoxText(QStringLiteral("Connection au site impossible."),
                                                                     kNothingChangedText, kLoginRefusedCause)}
                                        : QStringList());
        EXPECT_EQ(run.ran, c.listed);
        EXPECT_EQ(run.rows.size(), c.rows);
        EXPECT_EQ(view.lastStatus(), QString::fromUtf8(c.lastStatus));
        // Busy may never have been switched on, as when the login fails, but if it was, it must
        // end off.
        EXPECT_TRUE(view.busyChanges.isEmpty() || view.busyChanges.last() == false);
    }
}

// DossierRows is called directly on built entries, without FTP, to check the comparison over a
// large list.
TEST(DossierList, TwoThousandBackupsAreCompared)
{
    TempDir local;
    QList<RemoteEntry> entries;
    for (int i = 0; i < 2000; ++i) {
        const QString number = QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0'));
        // Each entry has a distinct size, 4096 + i, and the same UTC time.
        entries.append({number + QStringLiteral("-DOSSIER %1.zip").arg(i), false, 4096 + i,
                        QDateTime(QDate(2024, 3, 14), QTime(12, 0), Qt::UTC)});
        // i = 0, 50, ..., 1950 gives 40 local dossiers with the same title, hence the expected
        // count of 40 SameTitle rows.
        if (i % 50 == 0)
            MakeLocalDossier(local.path(), number, QStringLiteral("DOSSIER %1").arg(i));
    }
    const QList<DossierRow> rows = DossierRows(entries, local.path());
    ASSERT_EQ(rows.size(), 2000);
    EXPECT_EQ(
        std::count_if(rows.begin(), rows.end(), [](const DossierRow& r) { return r.state == LocalState::SameTitle; }),
        40);
}

TEST(DossierList, ValidateSelectionRefusesOrTakesTheDossier)
{
    const QString caption = QStringLiteral("AGA28 - Liste des Dossiers sur Internet");
    // An empty lastWrite is used, as ValidateSelection is only checked on number, title and state.
    const DossierRow same{
        QStringLiteral("P00123"), QStringLiteral("MARTIN SARL"), QStringLiteral("MARTIN SARL"), 10, {},
        LocalState::SameTitle};
    const DossierRow other{QStringLiteral("P00125"), QStringLiteral("MARTIN, DUPONT"), QStringLiteral("MARTIN"), 10, {},
                           LocalState::OtherTitle};
    const DossierRow absent{
        QStringLiteral("S00001"), QStringLiteral("ABSENT"), QStringLiteral("Pas de dossier"), 10, {},
        LocalState::Absent};
    // A null row and an OtherTitle row are refused with one box each, of different icons.
    // SameTitle and Absent rows are taken without a box. RemoteDossierIndex is expected to be 2
    // only for the Absent row.
    const struct {
        const char* what;
        const DossierRow* row;
        bool taken;
        const char* box;
        Prompter::Icon icon;
        int index;
    } cases[] = {
        {"nothing selected", nullptr, false, "Sélectionnez d'abord un dossier !", Prompter::Icon::Information, 0},
        {"number taken by another title", &other, false,
         "Un dossier avec un intitulé différent est déjà présent sur le poste local !\n\n-> Modifiez d'abord le numéro "
         "du dossier.",
         Prompter::Icon::Exclamation, 0},
        {"same dossier here", &same, true, nullptr, Prompter::Icon::Information, 0},
        {"not here yet", &absent, true, nullptr, Prompter::Icon::Information, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunState state;
        state.DossierPath = QStringLiteral("/compta/P00001/");
        state.DossierNum = QStringLiteral("P00001");
        state.DossierTitle = QStringLiteral("CURRENT");
        ScriptedPrompter prompter;
        // A box is scripted only where one is expected, and the checks below count the boxes.
        if (c.box)
            prompter.expectInfo();
        EXPECT_EQ(ValidateSelection(c.row, state, prompter, caption), c.taken);
        if (c.box) {
            ASSERT_EQ(prompter.boxes().size(), 1);
            EXPECT_EQ(prompter.boxes()[0].text, QString::fromUtf8(c.box));
            EXPECT_EQ(prompter.boxes()[0].title, caption);
            EXPECT_EQ(prompter.boxes()[0].icon, c.icon);
        }
        // This also guards the dereference below when the row is null.
        const bool taken = c.taken && c.row;
        EXPECT_EQ(state.DossierNum, taken ? c.row->number : QStringLiteral("P00001"));
        EXPECT_EQ(state.DossierTitle, taken ? c.row->remoteTitle : QStringLiteral("CURRENT"));
        // A taken row replaces the last folder and keeps its parent: "/compta/P00001/" becomes
        // "/compta/S00001/" for the Absent row.
        EXPECT_EQ(state.DossierPath, taken ? QStringLiteral("/compta/") + c.row->number + QLatin1Char('/')
                                           : QStringLiteral("/compta/P00001/"));
        EXPECT_EQ(state.RemoteDossierIndex, c.index);
    }
}

} // namespace sauvnet
