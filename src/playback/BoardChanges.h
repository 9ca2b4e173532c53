#pragma once
// Where an analyser frame differs from the frame before it, in a few rectangles. A bar column's
// pixels depend only on whether a row lies in the bar, in its marker or in neither: above the
// highest top of its bar or marker in both frames it is background in both, and below the lower of
// its two bar tops it is bar in both. The board is cut into strips of StripBars bars, and each
// strip changes from the highest such top of its bars to the lowest of their bar tops; a board of
// quiet high bars under loud low ones thus sends the display a fraction of its pixels.

#include "SpectrumBars.h"

#include <QRegion>

#include <array>
#include <cstdint>
#include <vector>

class BoardChanges {
public:
    // Bars per strip: few enough rectangles for the window system, narrow enough to follow the
    // spectrum's slope.
    static constexpr int StripBars = 16;

    // The part of a `width` x `height` board where the frame `bars` holds now differs from the
    // frame last taken; the whole board when the bar count or the board's size changed since.
    QRegion Take(const SpectrumBars& bars, int width, int height);

private:
    // Rows [top, bottom) of columns [left, right) changed.
    struct Strip {
        int left, right, top, bottom;
    };
    // The union of the strips, which lie side by side left to right, as the y-x banded rectangles
    // a QRegion keeps, built directly: QRegion's union of one rectangle at a time costs more than
    // drawing the frame.
    QRegion banded();

    struct Tops {
        int16_t bar = 0;     // first row of the bar, `height` for none
        int16_t marker = 0;  // first row of the marker, off the board when it has fallen below
    };
    std::array<Tops, SpectrumBars::MaxBars> last_{};
    int lastBars_ = -1;
    int lastWidth_ = -1;
    int lastHeight_ = -1;
    // Kept between frames so that a frame allocates only its region.
    std::vector<Strip> strips_;
    std::vector<int> edges_;
    std::vector<QRect> rects_;
};
