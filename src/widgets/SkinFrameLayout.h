#pragma once
// Where a skin's pieces go on a window of a given size, and what each point of the frame does.
// Pure geometry: the painting, the window's outline and the pointer handling all take their
// places from here, so they cannot drift apart.
//
// The painted frame and the outline place the caption's right end and the bottom strip slightly
// differently (the outline by the bottom-right corner's width, the painting by the top corners');
// with corner pieces of one width, as skins have them, both give the same frame.

#include "SkinFile.h"

#include <QMargins>
#include <QRegion>
#include <QSize>

#include <array>
#include <vector>

namespace SkinFrameLayout {

using Pieces = std::array<QRect, SkinFile::PieceCount>;

// One piece on the window: drawn once at `at`, or repeated from `at` rightwards or downwards up
// to `end` (an x or a y), the last copy cut to fit.
struct Span {
    enum Repeat { Once, Across, Down };
    int piece = 0;
    QPoint at;
    Repeat repeat = Once;
    int end = 0;
};

std::vector<Span> PaintSpans(const Pieces& pieces, QSize window);
std::vector<Span> OutlineSpans(const Pieces& pieces, QSize window);

// The window's outline: the pieces' own outlines (`outlines`, one per piece, each with its piece's
// top-left at (0, 0)) placed as OutlineSpans says, plus the client rectangle.
QRegion Outline(const Pieces& pieces, const std::array<QRegion, SkinFile::PieceCount>& outlines, QSize window);

// The frame's thickness around the client area; `menuBarHeight` is 0 for a window without menu bar.
QMargins ClientMargins(const Pieces& pieces, int menuBarHeight);

// The caption text box, the small icon and a caption button (in its state-0 size) on the window.
QRect CaptionTextBox(const SkinFile::Record& record, int windowWidth);
QRect IconBox(const SkinFile::Record& record);
QRect ButtonBox(const SkinFile::Record& record, SkinFile::Button button, int windowWidth);

// What pressing the pointer at a point of the frame does, buttons and icon aside.
enum class Zone { None, Caption, Left, Right, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

// The sizing zones: the left and right columns size sideways and, over the caption's height or
// below the bottom strip's top, diagonally; between them the bottom strip sizes downwards and the
// caption strip moves the window. The top edge has no sizing zone of its own.
Zone ZoneAt(const Pieces& pieces, QSize window, QPoint point, bool resizable);

}  // namespace SkinFrameLayout
