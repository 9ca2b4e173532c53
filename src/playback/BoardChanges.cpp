#include "BoardChanges.h"

#include <algorithm>

namespace {
// Bars are drawn on a pitch of 5 pixels.
constexpr int BarPitch = 5;
}  // namespace

QRegion BoardChanges::Take(const SpectrumBars& bars, int width, int height) {
    const int count = bars.BarCount();
    const bool whole = count != lastBars_ || height != lastHeight_;
    lastBars_ = count;
    lastHeight_ = height;
    QRegion changed;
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
            changed += QRect(left, top, std::min(StripBars * BarPitch, width - left), bottom - top);
    }
    return whole ? QRegion(0, 0, width, height) : changed;
}
