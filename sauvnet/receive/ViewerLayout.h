#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace sauvnet {

// The viewer's geometry is designed in twips, 15 to a pixel, against the whole window
// (frame included) as the layout rules were written; child positions are relative to
// the client area.
inline constexpr int kTwipsPerPixel = 15;
int TwipsToPixels(int twips);
int PixelsToTwips(int pixels);

// The frame of the window the design was drawn on; the client area is the window size
// less this. A fixed allowance keeps the arithmetic the same under every window manager.
inline constexpr QSize kDesignFramePixels{8, 33};
QSize FormTwipsFromClient(QSize clientPixels);
QSize ClientFromFormTwips(QSize formTwips);

inline constexpr QSize kViewerMinimumTwips{10200, 4170};
inline constexpr QSize kViewerDesignTwips{12000, 6000};

// Positions and sizes in twips that the resize rules compute for a given window size;
// the other coordinates are fixed by the design (viewer_design below).
struct ViewerLayout {
    QSize form; // after the minimum size is applied
    int cadre0Width = 0;
    int imgLeft = 0; // within Cadre(0)
    int listWidth = 0;
    int listHeight = 0;
    int fermerLeft = 0;
    int fermerTop = 0;
    int calcTop = 0;
    int cadre1Top = 0;
};
ViewerLayout ComputeViewerLayout(QSize formTwips);

// The fixed coordinates of the design, in twips.
namespace viewer_design {
inline constexpr int kMargin = 120;
inline constexpr int kCadre0Top = 60;
inline constexpr int kCadre0Height = 1305;
inline constexpr int kImgTop = 240;
inline constexpr int kImgSize = 720;
inline constexpr int kListTop = 1485;
inline constexpr int kCadre1Width = 7155;
inline constexpr int kCadre1Height = 615;
inline constexpr int kCalcLeft = 7395;
inline constexpr int kCalcWidth = 1200;
inline constexpr int kCalcHeight = 555;
inline constexpr int kFermerWidth = 1215;
inline constexpr int kFermerHeight = 375;
} // namespace viewer_design

// The rectangles in client pixels, ready for setGeometry.
struct ViewerRects {
    QRect cadre0, img, list, cadre1, fermer, calc;
};
ViewerRects ViewerRectsInPixels(const ViewerLayout& layout);

} // namespace sauvnet
