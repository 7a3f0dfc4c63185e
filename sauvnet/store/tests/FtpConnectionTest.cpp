// The connection sequence: online test and dial-up, status texts, login, hang-up.
#include "store/FtpConnection.h"
#include "core/FailureBox.h"
#include "core/RunState.h"
#include "store/Connectivity.h"
#include "testsupport/FtpFixture.h"
#include "testsupport/RecordingView.h"
#include "testsupport/ScriptedPrompter.h"

#include <QTcpServer>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {

// Status texts the view must show, in order, for each case; kFailed also marks the cases whose
// login fails and so expect the failure box.
const QString kOpening = QStringLiteral("Connection à internet ...");
const QString kConnecting = QStringLiteral("Connection au site ...");
const QString kFailed = QStringLiteral("Connection au site impossible.");

// Which account the session logs in with: the fixture's own, one with a wrong password, or a
// server that accepts connections but never answers.
enum class Account { Good, BadPassword, Silent };

// One run of the sequence: the connectivity it meets (online, canDial, dialOk, dialedBefore) and
// the account, then what must follow: whether the body ran, the statuses, the no-access box, the
// dial and hang-up counts and the view's topmost calls.
struct Case {
    const char* what;
    bool online, canDial, dialOk, dialedBefore;
    Account account;
    bool ran;
    QStringList statuses;
    bool noAccessBox;
    int dials, hangUps;
    QList<bool> topmost;
};

} // namespace

TEST(FtpConnection, RunsTheConnectionSequence)
{
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"));
    // Listens but never answers, so logins to it end by time-out.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // The dial-up rows set the rule. A successful dial is hung up, and so is a line an earlier
    // operation dialed (AutoDialed). A refused dial hangs up nothing. Only an offline line with no
    // dial-up shows the no-access box.
    const Case cases[] = {
        {"on line", true, false, false, false, Account::Good, true, {kOpening, kConnecting}, false, 0, 0, {}},
        {"off line, no dial-up", false, false, false, false, Account::Good, false, {}, true, 0, 0, {false, true}},
        {"dials and hangs up",
         false,
         true,
         true,
         false,
         Account::Good,
         true,
         {kOpening, kConnecting},
         false,
         1,
         1,
         {false, true}},
        {"dial-up refused", false, true, false, false, Account::Good, false, {}, false, 1, 0, {false, true}},
        {"dialled by an earlier operation",
         true,
         true,
         true,
         true,
         Account::Good,
         true,
         {kOpening, kConnecting},
         false,
         0,
         1,
         {}},
        {"login refused",
         true,
         false,
         false,
         false,
         Account::BadPassword,
         false,
         {kOpening, kConnecting, kFailed},
         false,
         0,
         0,
         {}},
        {"silent server",
         true,
         false,
         false,
         false,
         Account::Silent,
         false,
         {kOpening, kConnecting, kFailed},
         false,
         0,
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunState state;
        fx.apply(state);
        // Marks the line as dialed by an earlier operation; the table expects this run to hang it
        // up even though it dialed nothing itself.
        state.AutoDialed = c.dialedBefore;
        if (c.account == Account::BadPassword)
            state.FtpPassword = QStringLiteral("wrong");
        if (c.account == Account::Silent)
            state.FtpServer = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
        RecordingView view;
        ScriptedPrompter prompter;
        // A failed login shows one box too, so the prompter is readied for exactly one box in
        // either case.
        const bool loginFailed = c.statuses.contains(kFailed);
        if (c.noAccessBox || loginFailed)
            prompter.expectInfo();
        ScriptedConnectivity net(c.online, c.canDial, c.dialOk);
        bool ran = false;
        QString cwd = QStringLiteral("unset");
        // The small time-outs keep the silent-server case short; the returned flag must match
        // whether the body ran.
        EXPECT_EQ(WithFtpConnection(
                      state, view, prompter, net,
                      [&](FtpSession& s) {
                          ran = true;
                          cwd = s.entryPath();
                      },
                      FtpTimeouts{2, 2}),
                  c.ran);
        EXPECT_EQ(ran, c.ran);
        EXPECT_EQ(view.statuses, c.statuses);
        EXPECT_EQ(view.topmost, c.topmost);
        EXPECT_EQ(net.dials, c.dials);
        EXPECT_EQ(net.hangUps, c.hangUps);
        // Every box the prompter was readied for was actually shown.
        EXPECT_TRUE(prompter.allAnswersUsed());
        if (c.noAccessBox) {
            ASSERT_EQ(prompter.boxes().size(), 1);
            EXPECT_EQ(prompter.boxes()[0].text, QStringLiteral("Aucune connection à Internet possible !"));
            EXPECT_EQ(prompter.boxes()[0].title, QStringLiteral("Connection Internet"));
            EXPECT_EQ(prompter.boxes()[0].icon, Prompter::Icon::Exclamation);
        }
        if (loginFailed) {
            ASSERT_EQ(prompter.boxes().size(), 1);
            const QString cause = c.account == Account::Silent
                                      ? QStringLiteral("Le serveur ne répond plus (délai dépassé).")
                                      : kLoginRefusedCause;
            EXPECT_EQ(prompter.boxes()[0].text, FailureBoxText(kFailed, kNothingChangedText, cause));
            EXPECT_EQ(prompter.boxes()[0].icon, Prompter::Icon::Exclamation);
        }
        if (c.ran) {
            // The body sees the session's entry path, which is the root on this fixture.
            EXPECT_EQ(cwd, QStringLiteral("/"));
        }
    }
}

// Waiting on a silent server must keep yielding to the view so the window can repaint; with
// time-outs of 1, more than five yields are expected before the login gives up.
TEST(FtpConnection, WindowRepaintsWhileWaitingForTheServer)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    RunState state;
    state.FtpServer = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
    RecordingView view;
    ScriptedPrompter prompter;
    prompter.expectInfo(); // the failure's box
    // Always online, so no dialing comes into play.
    PermanentConnectivity net;
    EXPECT_FALSE(WithFtpConnection(
        state, view, prompter, net, [](FtpSession&) {}, FtpTimeouts{1, 1}));
    EXPECT_GT(view.yields, 5);
}

// A server at its limit of connections (421 at login) is asked again after a wait that
// the status bar counts down; one that stays busy fails with that cause.
TEST(FtpConnection, ABusyServerIsAskedAgainAFewTimes)
{
    // The countdown text as it reads with busySeconds at 1.
    const QString waiting = QStringLiteral("Serveur occupé, nouvel essai dans 1 s ...");
    const struct {
        const char* kind;
        bool ran;
        QStringList statuses;
    } cases[] = {
        {"busy2", true, {kOpening, kConnecting, waiting, kConnecting, waiting, kConnecting}},
        {"busy9",
         false,
         {kOpening, kConnecting, waiting, kConnecting, waiting, kConnecting, waiting, kConnecting, kFailed}},
    };
    // In the first case the login succeeds after two waits. In the second, the fourth refusal ends
    // with kFailed, and the box quotes the server's 421 reply.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const FtpFixture fx = FtpFixture::forTest(QString::fromLatin1(c.kind));
        RunState state;
        fx.apply(state);
        RecordingView view;
        ScriptedPrompter prompter;
        if (!c.ran)
            prompter.expectInfo();
        PermanentConnectivity net;
        FtpTimeouts timeouts{2, 2};
        // Shortens the wait between attempts so the test runs in seconds.
        timeouts.busySeconds = 1;
        bool ran = false;
        EXPECT_EQ(WithFtpConnection(
                      state, view, prompter, net, [&](FtpSession&) { ran = true; }, timeouts),
                  c.ran);
        EXPECT_EQ(ran, c.ran);
        EXPECT_EQ(view.statuses, c.statuses);
        if (!c.ran) {
            ASSERT_EQ(prompter.boxes().size(), 1);
            EXPECT_EQ(prompter.boxes()[0].text,
                      FailureBoxText(kFailed, kNothingChangedText,
                                     QStringLiteral("Le serveur est occupé (trop de connexions ou d'utilisateurs à la "
                                                    "fois) ; réessayez plus tard.\r\nRéponse du serveur : 421 Too "
                                                    "many users, try again later.")));
        }
    }
}

} // namespace sauvnet
