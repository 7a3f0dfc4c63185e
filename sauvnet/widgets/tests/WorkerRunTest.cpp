/*
 * Tests RunOnWorker against a recording window. Progress must reach the window while the work
 * still runs, and every window call must happen on the window's thread. Prompter answers must come
 * back to the worker in order, and a burst of progress labels must end with the last value shown.
 */
#include "widgets/WorkerRun.h"

#include "core/RunState.h"
#include "store/Connectivity.h"
#include "testsupport/ManualClock.h"
#include "testsupport/RecordingView.h"
#include "testsupport/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {

// A window that notes on which thread it is driven.
class ThreadCheckingView : public RecordingView {
public:
    void setProgressLabel(int index, const QString& text) override
    {
        check();
        RecordingView::setProgressLabel(index, text);
        labelsShown.fetch_add(1);
    }
    void setStatus(const QString& text) override
    {
        check();
        RecordingView::setStatus(text);
    }
    void check()
    {
        // Runs on whatever thread makes the call; the test reads the flag after RunOnWorker has
        // returned.
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            offThread = true;
    }
    std::atomic<int> labelsShown{0};
    bool offThread = false;
};

struct Window {
    RunState state;
    ThreadCheckingView view;
    ScriptedPrompter prompter;
    PermanentConnectivity net;
    ManualClock clock;
    // The remaining ports take their defaults.
    WorkflowPorts ports{state, view, prompter, net, clock};
};

} // namespace

TEST(WorkerRun, ProgressReachesTheWindowWhileTheWorkRuns)
{
    Window w;
    bool shownWhileRunning = false;
    RunOnWorker(w.ports, [&](const WorkflowPorts& p) {
        EXPECT_NE(QThread::currentThread(), QCoreApplication::instance()->thread());
        p.view.setProgressLabel(0, QStringLiteral("12%"));
        QElapsedTimer waited;
        waited.start();
        // Waits up to 5 s for the queued update, which can arrive only if the window's thread runs
        // events during the work.
        while (w.view.labelsShown.load() == 0 && !waited.hasExpired(5000))
            QThread::msleep(5);
        shownWhileRunning = w.view.labelsShown.load() > 0;
        // setStatus first flushes waiting progress, so statuses holds only this one entry.
        p.view.setStatus(QStringLiteral("Envoi terminé."));
    });
    EXPECT_TRUE(shownWhileRunning) << "progress waited for the end of the work";
    EXPECT_FALSE(w.view.offThread);
    EXPECT_EQ(w.view.statuses, QStringList{QStringLiteral("Envoi terminé.")});
}

TEST(WorkerRun, BoxesAreAnsweredByTheWindowAndProgressKeepsItsOrder)
{
    Window w;
    // The scripted answers are used in order: true, false, then an information box.
    w.prompter.answer(true).answer(false).expectInfo();
    QList<bool> answers;
    RunOnWorker(w.ports, [&](const WorkflowPorts& p) {
        // 101 labels are sent in a burst and may be merged into fewer updates; the confirm that
        // follows flushes first, so "100" is the last one shown.
        for (int i = 0; i <= 100; ++i)
            p.view.setProgressLabel(0, QString::number(i));
        answers << p.prompter.confirm(QStringLiteral("Un ?"), QStringLiteral("T"), false);
        answers << p.prompter.confirm(QStringLiteral("Deux ?"), QStringLiteral("T"), true);
        p.prompter.inform(QStringLiteral("Fini."), QStringLiteral("T"), Prompter::Icon::Information);
    });
    EXPECT_EQ(answers, (QList<bool>{true, false}));
    EXPECT_TRUE(w.prompter.allAnswersUsed());
    ASSERT_FALSE(w.view.labels[0].isEmpty());
    EXPECT_EQ(w.view.labels[0].last(), QStringLiteral("100")); // coalesced, the latest shown
    EXPECT_FALSE(w.view.offThread);
}

} // namespace sauvnet
