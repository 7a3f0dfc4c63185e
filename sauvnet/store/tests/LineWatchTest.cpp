// The watch's rules on a made-up timeline: stall 10 s, floor 100 bytes/s over 5 s.
#include "store/LineWatch.h"
#include "store/FtpSession.h"

#include <gtest/gtest.h>

namespace sauvnet {

namespace {

using Verdict = LineWatch::Verdict;

// One event of a timeline: the bytes moved by then, a reply, or time our side took.
struct Step {
    // Observe calls observe with moved and checks the verdict against expected. Reply calls
    // restart and Excuse calls excuse, and both use only ms.
    enum Kind { Observe, Reply, Excuse } kind;
    qint64 ms;
    qint64 moved = 0;
    Verdict expected = Verdict::Moving;
};

} // namespace

TEST(LineWatch, GivesUpOnAStallOrADripOnly)
{
    // These values give the stall of 10 s and the floor of 100 bytes/s over a 5 s window, so a
    // window needs 500 bytes.
    const FtpTimeouts timeouts{20, 10, 100, 5};
    // In the drip case, 499 bytes by 5000 ms is short of 500, so the result is TooSlow. In the
    // next case, the window from 5000 to 10000 ms moves only 499 bytes, which fails even though
    // the first window moved 5000.
    const struct {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"steady above the floor",
         {{Step::Observe, 4000, 400}, {Step::Observe, 5000, 500}, {Step::Observe, 10000, 1000}}},
        {"a drip is given up at the end of its window",
         {{Step::Observe, 1000, 10}, {Step::Observe, 4900, 480}, {Step::Observe, 5000, 499, Verdict::TooSlow}}},
        {"a window judges only its own bytes",
         {{Step::Observe, 5000, 5000}, {Step::Observe, 10000, 5499, Verdict::TooSlow}}},
        {"nothing for the stall time is a stall", {{Step::Observe, 0, 0}, {Step::Observe, 10000, 0, Verdict::Stalled}}},
        {"a reply starts the windows again",
         {{Step::Observe, 4000, 0}, {Step::Reply, 4000}, {Step::Observe, 8000, 400}}},
        {"our own wait is not the line's",
         {{Step::Observe, 1000, 100}, {Step::Excuse, 30000}, {Step::Observe, 31000, 200}, {Step::Observe, 36000, 600}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts a fresh watch at time 0, so no case carries state into the next.
        LineWatch watch(timeouts, 0);
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.ms);
            if (step.kind == Step::Reply)
                watch.restart(step.ms);
            else if (step.kind == Step::Excuse)
                watch.excuse(step.ms);
            else
                EXPECT_EQ(watch.observe(step.ms, step.moved), step.expected);
        }
    }
}

TEST(LineWatch, ZeroTurnsARuleOff)
{
    // Zero stall and floor values disable both rules, so an hour with nothing moved still counts
    // as Moving.
    LineWatch watch(FtpTimeouts{20, 0, 0, 0}, 0);
    EXPECT_EQ(watch.observe(3600 * 1000, 0), Verdict::Moving);
}

} // namespace sauvnet
