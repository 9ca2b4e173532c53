/*
 * Carries bar heights and peak markers from frame to frame. The width set by the layout decides
 * the bar count, and Advance updates that many entries. Entries past the count keep their old
 * values.
 */
#include "SpectrumBars.h"

#include <algorithm>
#include <cmath>

int SpectrumBars::BarHeight(float magnitude) {
    if (!(magnitude > 0))  // silence, and a value that is not a number
        return 0;
    // nearbyint rounds halves to even in the default rounding mode.
    const double height = std::nearbyint(126.0 * std::sqrt(double(magnitude)));
    // The cap also catches infinity before the cast and keeps height plus PeakGap, at most 16003,
    // within int16_t.
    return static_cast<int>(std::min(height, double(-PeakFloor)));
}

void SpectrumBars::SetSpectrumWidth(int width) {
    spectrumWidthRaw_ = width;
    spectrumWidth_ = (width / 15) * 15;
}

void SpectrumBars::ResetWidths() {
    spectrumWidth_ = 200;
    spectrumWidthRaw_ = 887;
}

int SpectrumBars::BarCount() const { return std::clamp(spectrumWidth_ / 4, 0, MaxBars); }

void SpectrumBars::Advance(const float* magnitudes) {
    const int bars = BarCount();
    for (int i = 0; i < bars; ++i) {
        const int h = BarHeight(magnitudes[i + 1]);
        height_[i] = h;
        // The marker moves before its fall grows: a bar of 40 sets 43 and -1, then quiet frames
        // give 42, 40, 37.
        peakHeight_[i] = static_cast<int16_t>(peakHeight_[i] + peakFall_[i]);
        peakFall_[i] = static_cast<int16_t>(peakFall_[i] - 1);
        if (h > LoudBar) {
            peakHeight_[i] = static_cast<int16_t>(h + PeakGap);
            peakFall_[i] = -1;
        }
        if (peakHeight_[i] < PeakFloor) {
            peakHeight_[i] = 0;
            peakFall_[i] = 0;
        }
    }
}
