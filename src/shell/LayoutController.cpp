/*
 * Reads the window's present sizes into a LayoutInput, lets ComputeLayout or ListRect do the
 * arithmetic and moves the widgets to the result. Form_Resize runs the whole pass, while moveList
 * places only the playlist. Both take the list's current top as input, so what they produce
 * depends on the pass before. ToggleInfoPanel changes the panel's height first and then runs both.
 */
#include "LayoutController.h"

#include "MainWindowLifecycle.h"
#include "SpectrumDisplay.h"
#include "ClickableImage.h"
#include "GuardedStep.h"
#include "MainLayout.h"
#include "PictureBox.h"
#include "TiledPicture.h"
#include "ToolbarCommands.h"
#include "Twips.h"
#include "frmMainCentr.h"

#include <QFrame>
#include <QLabel>

using namespace MainDesign;

LayoutInput LayoutController::currentInput() const {
    LayoutInput in;
    in.innerWidth = window_.Client()->width();
    in.innerHeight = window_.Client()->height();
    // The outer width counts the window manager's frame, unlike Client()'s width; it goes in as
    // twips because the margins it is combined with are twips.
    in.outerWidthTwips = PixelsToTwips(window_.frameGeometry().width());
    in.taskbarButtonWidthTwips = PixelsToTwips(window_.TreeFormStart->width());
    in.infoPanelTop = window_.PicBootBar->y();
    in.infoPanelHeight = window_.PicBootBar->height();
    in.listTopBefore = window_.ucHyperListNG1->y();
    return in;
}

void LayoutController::Form_Resize() {
    // The input is read once, before any widget moves, so every step below works from the same
    // snapshot.
    const LayoutResult out = ComputeLayout(currentInput());
    frmMainCentr& w = window_;
    RunGuarded([&] { w.PictureRith->move(out.decorationLeft, 0); });
    RunGuarded([&] {
        w.Board->resize(out.boardWidth, BoardHeight);
        // A board grown past its kept background gets the background stretched over it anew.
        const int kept = w.Analyser().KeptPictureWidth();
        // A kept width of 0 or less, or a board that still fits inside the kept width, needs no
        // repaint.
        if (kept > 0 && out.boardWidth > kept)
            w.Lifecycle().RepaintBoard();
    });
    RunGuarded([&] { w.SetSpectrumWidth(out.boardWidth); });
    RunGuarded([&] {
        w.TreeFormStart->move(TwipsToPixels(out.taskbarButtonLeftTwips), w.TreeFormStart->y());
        w.TreeFormStartIco->move(TwipsToPixels(out.trayButtonLeftTwips), w.TreeFormStartIco->y());
        w.ImgTolBat[ToolbarCommands::Help]->move(TwipsToPixels(out.helpButtonLeftTwips), w.ImgTolBat[ToolbarCommands::Help]->y());
    });
    RunGuarded([&] {
        w.PicProcrutka->resize(out.seekBarWidth, SeekBarHeight);
        w.Line1->resize(out.line1EndX, 1);
    });
    RunGuarded([&] { w.TabStripResize(out.tabStripWidth); });
    RunGuarded([&] { w.ucHyperListNG1->setGeometry(out.list); });
    RunGuarded([&] { w.RefreshListShowingCurrent(); });
}

bool LayoutController::InfoPanelOpen() const { return window_.PicBootBar->height() > 1; }

void LayoutController::ToggleInfoPanel() {
    frmMainCentr& w = window_;
    w.ucHyperListNG1->setFocus();
    TiledPicture* panel = w.PicBootBar;
    if (InfoPanelOpen()) {
        panel->resize(panel->width(), 0);
    } else {
        panel->resize(panel->width(), InfoPanelOpenHeight);
        w.ShowTrackInfo(w.state.CurrentIndex);
    }
    // Opening at inner height 600 with panel and list both at 219: moveList gives top 438 and
    // height 600 - 219 = 381, then Form_Resize reads 438 and corrects the height to 162, ending at
    // 600.
    moveList();
    Form_Resize();
}

void LayoutController::moveList() {
    const LayoutInput in = currentInput();
    window_.ucHyperListNG1->setGeometry(
        ListRect(in.innerWidth, in.innerHeight, in.infoPanelTop, in.infoPanelHeight, in.listTopBefore));
}
