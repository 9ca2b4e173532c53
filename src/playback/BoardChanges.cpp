/*
 * Finds the part of the board to repaint by comparing two successive frames. Take checks each
 * bar's tops against those kept in last_ and gathers the changed rows of each strip in strips_;
 * banded then cuts the strips into rectangles with the help of edges_ and rects_. Take replaces
 * the kept tops even when it returns the whole board, so the next call compares with the right
 * frame. A region that is taken but not painted is not reported again.
 */
#include "BoardChanges.h"

#include <algorithm>

namespace {
// Bars are drawn on a pitch of 5 pixels.
constexpr int BarPitch = 5;

// Whether rectangles [first, middle) and [middle, end) span the same columns, one for one.
bool sameColumns(const std::vector<QRect>& rects, std::size_t first, std::size_t middle, std::size_t end) {
    return middle - first == end - middle &&
           std::equal(rects.begin() + first, rects.begin() + middle, rects.begin() + middle,
                      [](const QRect& a, const QRect& b) { return a.left() == b.left() && a.right() == b.right(); });
}
}  // namespace

QRegion BoardChanges::Take(const SpectrumBars& bars, int width, int height) {
    const int count = bars.BarCount();
    const bool whole = count != lastBars_ || width != lastWidth_ || height != lastHeight_;
    lastBars_ = count;
    lastWidth_ = width;
    lastHeight_ = height;
    strips_.clear();
    for (int first = 0; first < count; first += StripBars) {
        // An inverted range stands for no change: if no bar of the strip moved, top stays at
        // height and bottom at 0, and the strip is dropped below.
        int top = height, bottom = 0;
        for (int i = first; i < std::min(first + StripBars, count); ++i) {
            const Tops now{int16_t(height - bars.Height(i)), int16_t(height - bars.PeakHeight(i))};
            const Tops before = last_[i];
            last_[i] = now;
            if (now.bar == before.bar && now.marker == before.marker)
                continue;
            // With height 100, a bar growing from 30 to 40 moves its top from row 70 to row 60;
            // with its marker resting at row 55, rows 55 to 69 count as changed.
            top = std::min({top, int(now.bar), int(now.marker), int(before.bar), int(before.marker)});
            bottom = std::max({bottom, int(now.bar), int(before.bar)});
        }
        top = std::max(top, 0);
        bottom = std::min(bottom, height);
        const int left = first * BarPitch;
        // Bars may run past the right edge: at width 100 the second strip is cut to columns 80 to
        // 99 and a third, starting at 160, is dropped.
        if (top < bottom && left < width)
            strips_.push_back({left, std::min(left + StripBars * BarPitch, width), top, bottom});
    }
    return whole ? QRegion(0, 0, width, height) : banded();
}

// A band holds the rows between two consecutive strip edges; the strips covering it that touch
// form one rectangle, and a band that spans the same columns as the one just above extends it.
QRegion BoardChanges::banded() {
    edges_.clear();
    for (const Strip& strip : strips_)
        edges_.insert(edges_.end(), {strip.top, strip.bottom});
    std::sort(edges_.begin(), edges_.end());
    edges_.erase(std::unique(edges_.begin(), edges_.end()), edges_.end());
    rects_.clear();
    std::size_t lastBand = 0;
    // Strips with rows [10, 50) and [30, 70) side by side give edges 10, 30, 50, 70 and so three
    // bands: the first strip alone, both joined, the second alone.
    for (std::size_t edge = 0; edge + 1 < edges_.size(); ++edge) {
        const int top = edges_[edge], bottom = edges_[edge + 1];
        const std::size_t band = rects_.size();
        for (const Strip& strip : strips_) {
            if (strip.top > top || strip.bottom < bottom)
                continue;
            // QRect::right() is the last column inside, while Strip::right is one past it, hence
            // the + 1 and the - 1.
            if (rects_.size() > band && rects_.back().right() + 1 == strip.left)
                rects_.back().setRight(strip.right - 1);
            else
                rects_.emplace_back(strip.left, top, strip.right - strip.left, bottom - top);
        }
        if (band > lastBand && rects_[band - 1].bottom() + 1 == top && sameColumns(rects_, lastBand, band, rects_.size())) {
            for (std::size_t i = lastBand; i < band; ++i)
                rects_[i].setBottom(bottom - 1);
            rects_.resize(band);
        } else if (rects_.size() > band) {
            lastBand = band;
        }
    }
    QRegion region;
    // setRects needs rectangles that don't overlap, ordered by row and then by column; the sorted
    // edges and the left-to-right strips provide that order.
    region.setRects(rects_.data(), int(rects_.size()));
    return region;
}
