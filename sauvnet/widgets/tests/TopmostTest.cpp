/*
 * Checks that switching the topmost flag keeps the same native window visible and in place, with
 * the flag on both the widget and its QWindow. Also checks that RunOutOfTop drops the flag only
 * while its callback runs, and that a flag set before the first show holds afterwards.
 */
#include "widgets/Topmost.h"

#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {

bool nativeOnTop(const QWidget& w)
{
    // Reads the native window's flags, which SetTopmost sets alongside the widget's.
    return w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}

} // namespace

TEST(Topmost, SwitchKeepsTheSameNativeWindowInPlace)
{
    QWidget w;
    w.setGeometry(100, 120, 300, 200);
    w.show();
    QWindow* const native = w.windowHandle();
    const WId id = w.winId();
    const QRect geometry = w.geometry();

    // The values true, false, true cover both directions and a return to on top.
    for (bool onTop : {true, false, true}) {
        SCOPED_TRACE(onTop);
        SetTopmost(&w, onTop);
        EXPECT_EQ(w.windowHandle(), native);
        EXPECT_EQ(w.winId(), id);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.geometry(), geometry);
        EXPECT_EQ(IsTopmost(&w), onTop);
        EXPECT_EQ(nativeOnTop(w), onTop);
    }

    bool onTopWhileShowing = true;
    RunOutOfTop(&w, [&] { onTopWhileShowing = IsTopmost(&w) || nativeOnTop(w); });
    EXPECT_FALSE(onTopWhileShowing);
    EXPECT_TRUE(IsTopmost(&w));
    EXPECT_EQ(w.windowHandle(), native);
}

TEST(Topmost, SetBeforeTheWindowShowsHoldsOnceShown)
{
    QWidget w;
    SetTopmost(&w, true);
    w.show();
    EXPECT_TRUE(IsTopmost(&w));
    EXPECT_TRUE(nativeOnTop(w));
}

} // namespace sauvnet
