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
    // Which code filters a chain: Wide runs two bands in each 256-bit vector and needs AVX2 and
    // FMA; Portable runs on any x86-64; Automatic takes Wide where the processor has it.
    enum class Path { Automatic, Portable, Wide };
    // True when this processor can run the wide path.
    static bool WideAvailable();
    // Filters `frames` interleaved stereo frames in place through `count` bands in turn.
    static void ProcessChain(PeakingEq* bands, int count, float* stereo, int frames, Path path = Path::Automatic);

private:
    // Frame by frame across the bands, so the processor overlaps the bands' dependency chains.
    static void processPortable(PeakingEq* const* active, int count, float* stereo, int frames);
    // A wavefront: at step t band k filters frame t - k, so every band works at every step and
    // the bands pair up in vectors. Bit for bit the arithmetic of the portable path, fused.
    static void processWide(PeakingEq* const* active, int count, float* stereo, int frames);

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
