#include "SpectrumAnalyser.h"

#include <cmath>
#include <numbers>

SpectrumAnalyser::SpectrumAnalyser() : fft_(HeardHistory::Size) {
    constexpr int n = HeardHistory::Size;
    for (int i = 0; i < n; ++i)
        window_[i] = static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / n));
}

void SpectrumAnalyser::Analyse(const HeardHistory& history, int lag, float* magnitudes) {
    constexpr int n = HeardHistory::Size;
    history.CopyTo(input_, lag);
    // A filter's decaying tail reaches subnormal floats, on which every multiplication of the
    // transform costs a hundred times more; at this level they are silence.
    for (int i = 0; i < n; ++i) {
        const float sample = input_[i] * window_[i];
        input_[i] = std::fabs(sample) < 1e-30f ? 0.0f : sample;
    }
    fft_.Transform(input_.data(), bins_.data());
    // A sine of amplitude A at a bin centre yields A * n / 4 through the Hann window. The bins of
    // windowed samples are far from overflowing a float squared, so the plain root of the norm
    // serves, at a fraction of what the overflow-safe std::abs costs.
    for (int k = 0; k < Bins; ++k)
        magnitudes[k] = std::sqrt(std::norm(bins_[k])) * 2.0f / n;
}
