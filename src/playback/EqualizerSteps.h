#pragma once
// The equalizer's numbers: the sixteen bands, where their strips and knobs sit (in twips, 15 per
// pixel), and how a knob's top becomes a gain step. Plain arithmetic, no widgets.
//
// A band's step runs from 0 (knob at the top, +10 dB) through 10 (0 dB) to 20 (knob at the bottom,
// -10 dB). The step is trunc((top - 1450) x 20 / (900 - knob height)), which with the 180-twip knob
// is trunc((top - 1450) / 36): top 1450 gives 0, 1810 and 1820 give 10, 2170 gives 20.

#include <QString>

#include <array>
#include <cstdint>

namespace EqualizerSteps {

inline constexpr int BandCount = 16;
// Centre frequency in Hz of each band; band 15 is the leftmost strip, band 0 the rightmost.
inline constexpr std::array<float, BandCount> Centres{18000, 16000, 14000, 12000, 10000, 8000, 6000, 4000,
                                                       3000,  2000,  1000,  800,   600,   400,   200,  100};
inline constexpr float BandwidthSemitones = 12;

// Strip and knob geometry, twips.
inline constexpr int StripTop = 1440, StripWidth = 135, StripHeight = 960;
inline constexpr int KnobWidth = 120, KnobHeight = 180;
inline constexpr int KnobMinTop = 1450, KnobMaxTop = 2200, KnobDesignTop = 1820;
// The step in which a knob sits at 0 dB.
inline constexpr int16_t NeutralStep = 10;

// Left edge of band `band`'s strip and knob, twips.
constexpr int StripLeft(int band) { return 450 + 180 * (BandCount - 1 - band); }

// The step of a knob at `top`, before clamping (negative above the strip, over 20 below it).
constexpr int16_t StepFromTop(int top) { return static_cast<int16_t>((top - KnobMinTop) / 36); }

// Gain in dB of a band at `step`.
constexpr int GainOfStep(int16_t step) { return 10 - step; }

// A knob's top and step after the clamping rule.
struct KnobPlace {
    int top = KnobDesignTop;
    int16_t step = NeutralStep;
};

// Step of `top`, with the clamping rule: at or above the top end the knob stays at 1450 with
// step 0, at or below the bottom end at 2200 with step 20.
constexpr KnobPlace Clamped(int top) {
    if (top <= KnobMinTop)
        return {KnobMinTop, 0};
    if (top >= KnobMaxTop)
        return {KnobMaxTop, 20};
    return {top, StepFromTop(top)};
}

// A knob's new top when the pointer is `offsetY` twips inside an element whose top is
// `elementTop`: the knob's centre goes to the pointer.
constexpr int CentredOn(int elementTop, int offsetY) { return elementTop + offsetY - KnobHeight / 2; }

// Settings key of band `band` in section "fx": "x0" to "x15".
inline QString BandKey(int band) { return QStringLiteral("x") + QString::number(band); }

}  // namespace EqualizerSteps
