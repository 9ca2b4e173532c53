#pragma once
// The spectrum of what a channel sounded like last: a Hann-windowed 4096-point FFT, scaled so
// a full-scale sine at a bin centre gives a magnitude of 0.5. Used on the user-interface thread only.

#include "HeardHistory.h"
#include "RealFft.h"

#include <array>
#include <complex>

class SpectrumAnalyser {
public:
    static constexpr int Bins = HeardHistory::Size / 2;

    SpectrumAnalyser();

    // Writes the magnitudes of bins 0 to 2047 of `history`, as heard `lag` samples before its
    // newest, to `magnitudes`.
    void Analyse(const HeardHistory& history, int lag, float* magnitudes);

private:
    std::array<float, HeardHistory::Size> window_{};
    std::array<float, HeardHistory::Size> input_{};
    std::array<std::complex<float>, Bins + 1> bins_{};
    RealFft fft_;
};
