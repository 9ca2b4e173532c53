#pragma once
// One band of the parametric equalizer: a peaking biquad (the audio-EQ cookbook's form) on both
// sides of a stereo signal. Its gain at the centre frequency is exactly the gain asked for.

#include "modBass.h"

class PeakingEq {
public:
    static constexpr int MaxChain = 64;  // the most bands ProcessChain takes

    // True when `parameters` are within range for output rate `rate`.
    static bool Valid(const modBass::ParamEq& parameters, int rate);
    // Sets centre, bandwidth and gain; the filter's memory is kept so a change does not click.
    void Configure(const modBass::ParamEq& parameters, int rate);
    // The parameters last configured.
    const modBass::ParamEq& Parameters() const { return parameters_; }
    // Filters `frames` interleaved stereo frames in place through `count` bands in turn. It works
    // frame by frame across the bands, so the processor overlaps the bands' dependency chains.
    static void ProcessChain(PeakingEq* bands, int count, float* stereo, int frames);

private:
    using Pair = double __attribute__((vector_size(16)));  // left and right side together

    // One frame through the filter, transposed direct form II.
    Pair step(Pair in) {
        const Pair out = b0_ * in + z1_;
        z1_ = b1_ * in - a1_ * out + z2_;
        z2_ = b2_ * in - a2_ * out;
        return out;
    }

    modBass::ParamEq parameters_;
    bool neutral_ = true;  // 0 dB: the filter is the identity and is skipped
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    Pair z1_{0, 0}, z2_{0, 0};
};
