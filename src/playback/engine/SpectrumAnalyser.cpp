#include "SpectrumAnalyser.h"

#include <cmath>
#include <numbers>

#include <fftw3.h>

struct SpectrumAnalyser::Plan {
    fftwf_complex* output = nullptr;
    fftwf_plan plan = nullptr;
};

SpectrumAnalyser::SpectrumAnalyser() : plan_(new Plan) {
    constexpr int n = HeardHistory::Size;
    for (int i = 0; i < n; ++i)
        window_[i] = static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / n));
    plan_->output = fftwf_alloc_complex(n / 2 + 1);
    plan_->plan = fftwf_plan_dft_r2c_1d(n, input_.data(), plan_->output, FFTW_ESTIMATE);
}

SpectrumAnalyser::~SpectrumAnalyser() {
    fftwf_destroy_plan(plan_->plan);
    fftwf_free(plan_->output);
    delete plan_;
}

void SpectrumAnalyser::Analyse(const HeardHistory& history, int lag, float* magnitudes) {
    constexpr int n = HeardHistory::Size;
    history.CopyTo(input_, lag);
    for (int i = 0; i < n; ++i)
        input_[i] *= window_[i];
    fftwf_execute(plan_->plan);
    // A sine of amplitude A at a bin centre yields A * n / 4 through the Hann window.
    for (int k = 0; k < Bins; ++k)
        magnitudes[k] = std::hypot(plan_->output[k][0], plan_->output[k][1]) * 2.0f / n;
}
