#pragma once
// The arithmetic of the main window's layout step: which band follows the window's width and
// where the playlist goes. Pure data in, data out, so the numbers can be checked without a window.

#include <QRect>

// Design geometry of the parts that follow the window (pixels unless named twips).
namespace MainDesign {
inline constexpr int BoardLeft = 21, BoardTop = 10, BoardHeight = 76, BoardRightMargin = 21;
inline constexpr int SeekBarLeft = 230, SeekBarTop = 105, SeekBarHeight = 11, SeekBarRightMargin = 28;
inline constexpr int DecorationWidth = 30, DecorationHeight = 165;
inline constexpr int TabBandLeft = -3, TabBandTop = 165, TabBandHeight = 52;
inline constexpr int InfoPanelLeft = 1, InfoPanelTop = 219;
inline constexpr int InfoPanelOpenHeight = 219, InfoPanelCreatedHeight = 216;
inline constexpr int Line1RightMargin = 31, Line1Top = 121;
// Transport buttons under the seek bar: previous, play, next.
inline constexpr int TransportTop = 131, TransportHeight = 22;
inline constexpr int PreviousLeft = 228, PlayLeft = 270, NextLeft = 330;
inline constexpr int StepButtonWidth = 40, PlayButtonWidth = 58;
// Mini-player buttons and the help button are placed from the outer width, in twips.
inline constexpr int TaskbarButtonMarginTwips = 530, TrayButtonMarginTwips = 930;
inline constexpr int HelpButtonMarginTwips = 420;
// Bands with a tiled background reach this far past the screen's width.
inline constexpr int BandOverhangTwips = 1400;
}  // namespace MainDesign

struct LayoutInput {
    int innerWidth = 0;
    int innerHeight = 0;
    int outerWidthTwips = 0;
    int taskbarButtonWidthTwips = 0;  // width of the mini-player button TreeFormStart
    int infoPanelTop = MainDesign::InfoPanelTop;
    int infoPanelHeight = 0;
    int listTopBefore = 0;  // the list's top before this pass (its height is measured from it)
};

struct LayoutResult {
    int decorationLeft = 0;
    int boardWidth = 0;
    int taskbarButtonLeftTwips = 0;
    int trayButtonLeftTwips = 0;
    int helpButtonLeftTwips = 0;
    int seekBarWidth = 0;
    int line1EndX = 0;  // from the seek bar's left edge
    int tabStripWidth = 0;
    QRect list;
};

LayoutResult ComputeLayout(const LayoutInput& in);

// The list's place below the information panel. Its height is measured from `listTopBefore`,
// so a pass that moves the list down leaves it too tall until the next pass; the panel toggle
// therefore lays out twice.
QRect ListRect(int innerWidth, int innerHeight, int panelTop, int panelHeight, int listTopBefore);
