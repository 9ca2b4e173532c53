#include "BoardChanges.h"

#include <algorithm>
#include <vector>

namespace {
// Bars are drawn on a pitch of 5 pixels.
constexpr int BarPitch = 5;

// Rows [top, bottom) of columns [left, right) changed.
struct Strip {
    int left, right, top, bottom;
};

// The union of strips that lie side by side, left to right, as the y-x banded rectangles a
// QRegion keeps, built directly: QRegion's union of one rectangle at a time costs more than
// drawing the frame. A band holds the rows between two consecutive strip edges; the strips
// covering it that touch form one rectangle, and a band that repeats the one above extends it.
QRegion banded(const std::vector<Strip>& strips) {
    std::vector<int> edges;
    for (const Strip& strip : strips)
        edges.insert(edges.end(), {strip.top, strip.bottom});
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<QRect> rects;
    std::size_t lastBandStart = 0;
    for (std::size_t edge = 0; edge + 1 < edges.size(); ++edge) {
        const int top = edges[edge], bottom = edges[edge + 1];
        const std::size_t bandStart = rects.size();
        for (const Strip& strip : strips) {
            if (strip.top > top || strip.bottom < bottom)
                continue;
            if (rects.size() > bandStart && rects.back().x() + rects.back().width() == strip.left)
                rects.back().setRight(strip.right - 1);
            else
                rects.emplace_back(strip.left, top, strip.right - strip.left, bottom - top);
        }
        const auto band = [&](std::size_t start, std::size_t end) {
            std::vector<std::pair<int, int>> spans;
            for (std::size_t i = start; i < end; ++i)
                spans.emplace_back(rects[i].left(), rects[i].right());
            return spans;
        };
        const bool repeats = bandStart > lastBandStart && rects[bandStart - 1].bottom() + 1 == top &&
                             band(lastBandStart, bandStart) == band(bandStart, rects.size());
        if (repeats) {
            for (std::size_t i = lastBandStart; i < bandStart; ++i)
                rects[i].setBottom(bottom - 1);
            rects.resize(bandStart);
        } else if (rects.size() > bandStart) {
            lastBandStart = bandStart;
        }
    }
    QRegion region;
    region.setRects(rects.data(), int(rects.size()));
    return region;
}
}  // namespace

QRegion BoardChanges::Take(const SpectrumBars& bars, int width, int height) {
    const int count = bars.BarCount();
    const bool whole = count != lastBars_ || height != lastHeight_;
    lastBars_ = count;
    lastHeight_ = height;
    std::vector<Strip> strips;
    for (int first = 0; first < count; first += StripBars) {
        int top = height, bottom = 0;
        for (int i = first; i < std::min(first + StripBars, count); ++i) {
            const Tops now{int16_t(height - bars.Height(i)), int16_t(height - bars.PeakHeight(i))};
            const Tops before = last_[i];
            last_[i] = now;
            if (now.bar == before.bar && now.marker == before.marker)
                continue;
            top = std::min({top, int(now.bar), int(now.marker), int(before.bar), int(before.marker)});
            bottom = std::max({bottom, int(now.bar), int(before.bar)});
        }
        top = std::max(top, 0);
        bottom = std::min(bottom, height);
        const int left = first * BarPitch;
        if (top < bottom && left < width)
            strips.push_back({left, std::min(left + StripBars * BarPitch, width), top, bottom});
    }
    return whole ? QRegion(0, 0, width, height) : banded(strips);
}
