// "Date de la Sauvegarde " and "Supprimer la Sauvegarde" against the FTP fixture.
#include "transfer/RemoteBackupActions.h"
#include "core/FailureBox.h"
#include "core/RunState.h"
#include "store/Connectivity.h"
#include "store/RemoteTimes.h"
#include "testsupport/FtpFixture.h"
#include "testsupport/ManualClock.h"
#include "testsupport/RecordingView.h"
#include "testsupport/ScriptedPrompter.h"
#include "testsupport/transfer/ListsTestSupport.h"
#include "transfer/WorkflowPorts.h"

#include <gtest/gtest.h>

namespace sauvnet {

namespace {

// Every box either action shows must carry this title; the loop checks it on each recorded box.
const QString kTitle = QStringLiteral("Sauvegarde - Version 2.08");
const QString kArchive = QStringLiteral("P00123-Société Générale.zip");
// Time given to the placed archive; the expected box texts hold it as RemoteFileTimeTexts renders
// it, so a change in that rendering changes the expectations with it.
const QDateTime kMade(QDate(2024, 3, 14), QTime(23, 30), Qt::UTC);
const QString kNoBackup = QStringLiteral("Aucune sauvegarde présente sur Internet !");
const QString kOpening = QStringLiteral("Connection à internet ...");
const QString kConnecting = QStringLiteral("Connection au site ...");

// The day the actions run: the date text depends on it.
const QDateTime kToday(QDate(2024, 9, 2), QTime(10, 0));

// Chooses which workflow run() calls: ShowLastBackupDate or DeleteBackup.
enum class Action { Date, Delete };
// kindOf gives ReadOnly, WithoutMdtm and WithoutSize fixture kinds of their own and "rw" to all
// others; BackupElsewhere and LoginRefused differ only through stateFor, and NoBackup only in that
// no archive is placed.
enum class Server { Backup, NoBackup, BackupElsewhere, ReadOnly, LoginRefused, WithoutMdtm, WithoutSize };

struct Case {
    const char* what;
    Action action;
    Server server;
    QList<bool> answers; // to the deletion boxes, in order
    QStringList boxes;   // texts of every box shown
    bool remains;        // the backup is still on the server afterwards
    // Every status text the view records, in order; the loop compares the whole list.
    QStringList statuses;
};

// Renders kMade as seen on kToday with a one-hour offset, the same offset stateFor sets, so the
// expected texts match what the workflows display.
QString dateText()
{
    return RemoteFileTimeTexts(kMade, 1, kToday.date(), false).longText;
}

QString kindOf(Server server)
{
    switch (server) {
    case Server::ReadOnly: return QStringLiteral("ro");
    case Server::WithoutMdtm: return QStringLiteral("nomdtm");
    case Server::WithoutSize: return QStringLiteral("nosize");
    default: return QStringLiteral("rw");
    }
}

// The fields set after fx.apply give the dossier and the destination the actions look for; the
// archive is always placed under AGA28, so BackupElsewhere, pointed at AGA44, finds nothing while
// the file stays where it is.
RunState stateFor(const FtpFixture& fx, Server server)
{
    RunState state;
    fx.apply(state);
    state.AppTitle = kTitle;
    state.AgaDest = server == Server::BackupElsewhere ? QStringLiteral("AGA44") : QStringLiteral("AGA28");
    state.DossierNum = QStringLiteral("P00123");
    state.DossierTitle = QStringLiteral("Société Générale");
    state.UtcOffsetHours = 1;
    if (server == Server::LoginRefused)
        state.FtpPassword = QStringLiteral("wrong");
    return state;
}

// A connectivity that stays up and a clock fixed at kToday make every run see the same network and
// the same day.
void run(Action action, RunState& state, ViewPort& view, Prompter& prompter)
{
    PermanentConnectivity net;
    const ManualClock clock(kToday);
    const WorkflowPorts ports{state, view, prompter, net, clock, FtpTimeouts{3, 3}};
    if (action == Action::Date)
        ShowLastBackupDate(ports);
    else
        DeleteBackup(ports);
}

} // namespace

TEST(RemoteBackupActions, DateAndDeletionOfTheDestinationsBackup)
{
    // The two confirmations differ only in wording; both end with the archive's date, so a
    // deletion always names the backup it removes.
    const QString confirm1 = QStringLiteral("Voulez-vous supprimer la sauvegarde Internet ?\n\ndu ") + dateText();
    const QString confirm2 =
        QStringLiteral("Etes-vous bien sûr de vouloir supprimer la sauvegarde Internet ?\n\ndu ") + dateText();
    // connected ends on the connecting status; cleared adds an empty status after it. By the
    // table, only a Date action that finds no backup keeps its last status, while a deletion
    // without a backup still clears it.
    const QStringList connected = {kOpening, kConnecting};
    const QStringList cleared = {kOpening, kConnecting, QString()};
    const Case cases[] = {
        {"date of an existing backup",
         Action::Date,
         Server::Backup,
         {},
         {QStringLiteral("Dernière sauvegarde Internet:\n\nLe ") + dateText()},
         true,
         cleared},
        {"date from a server without MDTM",
         Action::Date,
         Server::WithoutMdtm,
         {},
         {QStringLiteral("Dernière sauvegarde Internet:\n\nLe ") + dateText()},
         true,
         cleared},
        {"deletion on a server without SIZE",
         Action::Delete,
         Server::WithoutSize,
         {true, true},
         {confirm1, confirm2, QStringLiteral("Sauvegarde internet supprimé.")},
         false,
         cleared},
        {"date of a missing backup", Action::Date, Server::NoBackup, {}, {kNoBackup}, false, connected},
        {"date in another destination", Action::Date, Server::BackupElsewhere, {}, {kNoBackup}, true, connected},
        {"deletion confirmed",
         Action::Delete,
         Server::Backup,
         {true, true},
         {confirm1, confirm2, QStringLiteral("Sauvegarde internet supprimé.")},
         false,
         cleared},
        {"deletion cancelled at the first box", Action::Delete, Server::Backup, {false}, {confirm1}, true, cleared},
        {"deletion cancelled at the second box",
         Action::Delete,
         Server::Backup,
         {true, false},
         {confirm1, confirm2},
         true,
         cleared},
        {"deletion refused by the server",
         Action::Delete,
         Server::ReadOnly,
         {true, true},
         {confirm1, confirm2, QStringLiteral("Impossible de supprimer la sauvegarde internet !")},
         true,
         cleared},
        {"deletion without a backup", Action::Delete, Server::NoBackup, {}, {kNoBackup}, false, cleared},
        {"login refused",
         Action::Delete,
         Server::LoginRefused,
         {},
         {FailureBoxText(QStringLiteral("Connection au site impossible."), kNothingChangedText, kLoginRefusedCause)},
         true,
         {kOpening, kConnecting, QStringLiteral("Connection au site impossible.")}},
    };
    // Numbers the fixtures so that each case gets its own named fixture, lists_actions_0 upward,
    // and no case sees another's files.
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FtpFixture fx = FtpFixture::forTest(kindOf(c.server), QStringLiteral("lists_actions_%1").arg(index++));
        // The archive always goes under AGA28, the destination of every state except
        // BackupElsewhere.
        const QString folder = fx.agaFolder(QStringLiteral("AGA28"));
        if (c.server != Server::NoBackup)
            PlaceRemote(folder, kArchive, 300, kMade);
        RunState state = stateFor(fx, c.server);
        RecordingView view;
        ScriptedPrompter prompter;
        // Scripted answers go first, then one informational box for each box beyond them:
        // "deletion confirmed" has two answers and three boxes, so one info box; "cancelled at the
        // first box" has one answer and one box, so none.
        for (bool answer : c.answers)
            prompter.answer(answer);
        for (qsizetype i = c.answers.size(); i < c.boxes.size(); ++i)
            prompter.expectInfo();

        run(c.action, state, view, prompter);

        // Neither action switches the view to its busy layout.
        EXPECT_TRUE(view.busyChanges.isEmpty()); // the idle layout stays
        EXPECT_EQ(prompter.texts(), c.boxes);
        // Fails when an action stopped before asking every question the case scripted.
        EXPECT_TRUE(prompter.allAnswersUsed());
        for (const auto& box : prompter.boxes())
            EXPECT_EQ(box.title, kTitle);
        // With two confirmations, the first does not default to cancelling and the second does.
        if (c.boxes.size() >= 2) {
            EXPECT_FALSE(prompter.boxes()[0].cancelIsDefault);
            EXPECT_TRUE(prompter.boxes()[1].cancelIsDefault);
        }
        // Cases with no scripted answer show a single box; its icon is Information for the date
        // and Exclamation for every other message, the login failure included.
        if (!c.boxes.isEmpty() && c.answers.isEmpty()) {
            // Only the backup's date is good news.
            EXPECT_EQ(prompter.boxes().last().icon, c.boxes.last().startsWith(QStringLiteral("Dernière"))
                                                        ? Prompter::Icon::Information
                                                        : Prompter::Icon::Exclamation);
        }
        EXPECT_EQ(view.statuses, c.statuses);
        // The file is checked under AGA28, so for BackupElsewhere it must still be there.
        EXPECT_EQ(RemoteExists(folder, kArchive), c.remains);
    }
}

// The same state, view and prompter serve both runs, so the prompter's boxes accumulate: two
// confirmations, the deletion message, then the date action's no-backup box.
TEST(RemoteBackupActions, DateAfterDeletionFindsNoBackup)
{
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"));
    PlaceRemote(fx.agaFolder(QStringLiteral("AGA28")), kArchive, 300, kMade);
    RunState state = stateFor(fx, Server::Backup);
    RecordingView view;
    ScriptedPrompter prompter;
    // Two yes answers for the confirmations and two info boxes, one per run.
    prompter.answer(true).answer(true).expectInfo().expectInfo();
    run(Action::Delete, state, view, prompter);
    run(Action::Date, state, view, prompter);
    // Asserted first so that the indexing below stays within the list.
    ASSERT_EQ(prompter.boxes().size(), 4);
    EXPECT_EQ(prompter.boxes()[2].text, QStringLiteral("Sauvegarde internet supprimé."));
    EXPECT_EQ(prompter.boxes()[3].text, kNoBackup);
    EXPECT_EQ(prompter.boxes()[3].icon, Prompter::Icon::Exclamation);
}

} // namespace sauvnet
