/*
 * Converts between pixels and twips and derives the viewer's child rectangles from a window size.
 * ComputeViewerLayout applies the minimum size and then the resize offsets, in twips, to the
 * whole-window size. ViewerRectsInPixels combines those values with the fixed design coordinates
 * and converts each rectangle to client pixels.
 */
#include "receive/ViewerLayout.h"

#include <algorithm>
#include <cmath>

namespace sauvnet {

int TwipsToPixels(int twips)
{
    // The result rounds to the nearest pixel, with halves away from zero: 100 twips is 6.67 px,
    // which becomes 7, and 7.5 twips becomes 1.
    return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

int PixelsToTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

QSize FormTwipsFromClient(QSize clientPixels)
{
    // The design frame is added before converting. For example, a client of 792×367 px gives a
    // window of 800×400 px, which is 12000×6000 twips.
    const QSize outer = clientPixels + kDesignFramePixels;
    return {PixelsToTwips(outer.width()), PixelsToTwips(outer.height())};
}

QSize ClientFromFormTwips(QSize formTwips)
{
    // This is the inverse: 12000×6000 twips gives 800×400 px, less the frame, which is 792×367.
    return QSize(TwipsToPixels(formTwips.width()), TwipsToPixels(formTwips.height())) - kDesignFramePixels;
}

ViewerLayout ComputeViewerLayout(QSize formTwips)
{
    ViewerLayout l;
    // Each dimension is raised separately: 8000×9000 becomes 10200×9000.
    l.form = formTwips.expandedTo(kViewerMinimumTwips);
    const int w = l.form.width();
    const int h = l.form.height();
    // At the design size of 12000×6000 these give a Cadre(0) width of 11640, an image left of
    // 10665, a list height of 2835, Fermer at 10545,4680, Calculatrice at top 4500 and Cadre(1) at
    // top 4440.
    l.cadre0Width = w - 360;
    l.imgLeft = l.cadre0Width - 975;
    l.listWidth = l.cadre0Width;
    l.listHeight = h - 3165;
    l.fermerLeft = w - 1455;
    l.fermerTop = h - 1320;
    l.calcTop = h - 1500;
    l.cadre1Top = h - 1560;
    return l;
}

namespace {
QRect px(int left, int top, int width, int height)
{
    // Each of the four values is rounded separately, so a rectangle's right edge can differ by a
    // pixel from rounding left plus width taken together.
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}
} // namespace

ViewerRects ViewerRectsInPixels(const ViewerLayout& l)
{
    using namespace viewer_design;
    ViewerRects r;
    r.cadre0 = px(kMargin, kCadre0Top, l.cadre0Width, kCadre0Height);
    r.img = px(l.imgLeft, kImgTop, kImgSize, kImgSize);
    r.list = px(kMargin, kListTop, l.listWidth, l.listHeight);
    r.cadre1 = px(kMargin, l.cadre1Top, kCadre1Width, kCadre1Height);
    r.fermer = px(l.fermerLeft, l.fermerTop, kFermerWidth, kFermerHeight);
    r.calc = px(kCalcLeft, l.calcTop, kCalcWidth, kCalcHeight);
    return r;
}

} // namespace sauvnet
