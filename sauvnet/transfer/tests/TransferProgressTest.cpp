/*
 * Checks TransferProgress, which receives byte counts through chunk() and paints percent, rate and
 * remaining-time texts into a view using times read from a clock. Each test pairs a RecordingView,
 * which keeps every painted value per label, with a ManualClock that moves only when told, so
 * elapsed times are exact. kEveryChunk makes every chunk paint. The default options wait between
 * paints, and finish() paints the final state.
 */
#include "transfer/TransferProgress.h"
#include "testsupport/ManualClock.h"
#include "testsupport/RecordingView.h"

#include <gtest/gtest.h>

namespace sauvnet {

namespace {
using Direction = TransferProgress::Direction;
constexpr TransferProgress::Options kEveryChunk{0};

struct Bench {
    RecordingView view;
    ManualClock clock;
};
} // namespace

TEST(TransferProgress, CaptionShowsThePreviousChunksPercentWithPlural)
{
    Bench r;
    // 12800 bytes arrive as 128-byte chunks. After three chunks the gauge reads 3, while the
    // caption still shows the percent before the last chunk and switches to the plural "envoyés"
    // at 2%. The total shows as 12,5 Ko.
    TransferProgress p(r.view, r.clock, Direction::Upload, 12800, kEveryChunk); // 100 chunks
    p.start();
    for (int i = 0; i < 3; ++i)
        p.chunk(128);
    EXPECT_EQ(r.view.captions, (QStringList{"Transfert: 0% envoyé", "Transfert: 1% envoyé", "Transfert: 2% envoyés"}));
    EXPECT_EQ(r.view.gauge, (QList<int>{1, 2, 3}));
    EXPECT_EQ(r.view.labels[0].last(), QStringLiteral("3%  (384 octets de 12,5 Ko)"));
}

TEST(TransferProgress, DownloadCaptionSaysRecu)
{
    Bench r;
    TransferProgress p(r.view, r.clock, Direction::Download, 300, kEveryChunk);
    p.start();
    p.chunk(128);
    p.chunk(128);
    // For 300 bytes the percents run 42, 85 and 100. The caption lags one chunk, so it ends on 85%
    // while the gauge reaches 100.
    p.chunk(44);
    EXPECT_EQ(r.view.captions.first(), QStringLiteral("Transfert: 0% reçu"));
    EXPECT_EQ(r.view.captions.last(), QStringLiteral("Transfert: 85% reçus"));
    EXPECT_EQ(r.view.gauge.last(), 100);
    EXPECT_EQ(p.done(), 300);
}

TEST(TransferProgress, RateAndRemainingTimeStayNotAvailableForTwoSeconds)
{
    Bench r;
    TransferProgress p(r.view, r.clock, Direction::Upload, 1024 * 100, kEveryChunk);
    p.start();
    EXPECT_EQ(r.view.labels[1], QStringList{"N/A"});
    EXPECT_EQ(r.view.labels[2], QStringList{"N/A"});
    // Chunks land at 0, 1 and 2 seconds. At exactly two seconds, rate and remaining time are still
    // N/A, and nothing more is painted into those labels.
    for (int second = 0; second < 3; ++second) {
        p.chunk(1024 * 10);
        r.clock.advance(1.0);
    }
    EXPECT_EQ(r.view.labels[1], QStringList{"N/A"});
    EXPECT_EQ(r.view.labels[2], QStringList{"N/A"});

    p.chunk(1024 * 10); // third second: 40 Ko in 3 s, 60 Ko left: 4.5 s, halves to even
    EXPECT_EQ(r.view.labels[2].last(), QStringLiteral("13,3 Ko/s"));
    EXPECT_EQ(r.view.labels[1].last(), QStringLiteral("4 secondes"));
}

TEST(TransferProgress, RemainingTimeIsRewrittenOnlyWhenItsTextChanges)
{
    Bench r;
    TransferProgress p(r.view, r.clock, Direction::Upload, 1000000, kEveryChunk);
    p.start();
    r.clock.advance(3.0);
    p.chunk(100000); // 900000 left at 100000 per 3 s: 27 s -> "25 secondes"
    r.clock.advance(1.0);
    p.chunk(30000); // 870000 left, 130000 in 4 s: 26.8 s -> "25 secondes" again
    const QStringList expected{"N/A", "25 secondes"};
    EXPECT_EQ(r.view.labels[1], expected);
    // The rate is repainted at each chunk once measuring starts, while the remaining time is
    // appended only when its text differs.
    EXPECT_EQ(r.view.labels[2].size(), 3); // N/A, then one rate per elapsed second
}

TEST(TransferProgress, MidnightStartsANewMeasuringPeriod)
{
    Bench r;
    r.clock.set(QDateTime(QDate(2005, 3, 15), QTime(23, 59, 58)));
    TransferProgress p(r.view, r.clock, Direction::Upload, 1000000, kEveryChunk);
    p.start();
    p.chunk(100000);
    // Measuring restarts at midnight, so bytes sent before it are left out of the rate.
    r.clock.advance(4.0); // 00:00:02 the next day: elapsed would be negative
    p.chunk(100000);
    r.clock.advance(3.0);
    p.chunk(100000); // 3 s into the new period, 100000 bytes measured in it
    for (const QString& t : r.view.labels[1])
        EXPECT_FALSE(t.startsWith('-')) << t.toStdString();
    EXPECT_EQ(r.view.labels[1].last(), QStringLiteral("20 secondes")); // 700000/100000*3 = 21
}

TEST(TransferProgress, ThrottledPaintingShowsTheLatestValues)
{
    Bench r;
    TransferProgress p(r.view, r.clock, Direction::Upload, 128 * 1000); // 16 ms between paints
    p.start();
    for (int i = 0; i < 1000; ++i)
        p.chunk(128); // the manual clock does not move: no paint during the loop
    EXPECT_TRUE(r.view.captions.isEmpty());
    // The view is yielded to once per chunk even when nothing is painted.
    EXPECT_EQ(r.view.yields, 1000);
    // finish paints regardless of the throttle: 128000 bytes show as 125 Ko, and the gauge gets
    // its single value of 100.
    p.finish();
    EXPECT_EQ(r.view.gauge, QList<int>{100});
    EXPECT_EQ(r.view.labels[0].last(), QStringLiteral("100%  (125 Ko de 125 Ko)"));
}

} // namespace sauvnet
