/*
 * Derives positions and widths from a LayoutInput by subtracting the design margins, without
 * touching a widget. ListRect is separate so that the playlist can also be placed alone.
 */
#include "MainLayout.h"

using namespace MainDesign;

QRect ListRect(int innerWidth, int innerHeight, int panelTop, int panelHeight, int listTopBefore) {
    return QRect(1, panelTop + panelHeight, innerWidth - 1, innerHeight - listTopBefore);
}

LayoutResult ComputeLayout(const LayoutInput& in) {
    LayoutResult out;
    out.decorationLeft = in.innerWidth - DecorationWidth;
    out.boardWidth = in.innerWidth - BoardLeft - BoardRightMargin;
    out.taskbarButtonLeftTwips = in.outerWidthTwips - in.taskbarButtonWidthTwips - TaskbarButtonMarginTwips;
    out.trayButtonLeftTwips = in.outerWidthTwips - in.taskbarButtonWidthTwips - TrayButtonMarginTwips;
    out.helpButtonLeftTwips = in.outerWidthTwips - HelpButtonMarginTwips;
    // At an inner width of 680 the seek bar gets 680 - 230 - 28 = 422 pixels and the line below
    // 419.
    out.seekBarWidth = in.innerWidth - SeekBarLeft - SeekBarRightMargin;
    out.line1EndX = in.innerWidth - SeekBarLeft - Line1RightMargin;
    out.tabStripWidth = in.innerWidth;
    out.list = ListRect(in.innerWidth, in.innerHeight, in.infoPanelTop, in.infoPanelHeight, in.listTopBefore);
    return out;
}
