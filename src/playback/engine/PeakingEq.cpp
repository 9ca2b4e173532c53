#include "PeakingEq.h"

#include <cmath>
#include <numbers>

bool PeakingEq::Valid(const modBass::ParamEq& p, int rate) {
    return p.fCenter > 0.0f && p.fCenter < rate / 2.0f && p.fBandwidth >= 1.0f && p.fBandwidth <= 36.0f &&
           p.fGain >= -15.0f && p.fGain <= 15.0f;
}

void PeakingEq::Configure(const modBass::ParamEq& p, int rate) {
    parameters_ = p;
    neutral_ = p.fGain == 0.0f;
    if (neutral_) {
        z1_ = z2_ = Pair{0, 0};  // a later gain starts from silence
        return;
    }
    const double amplitude = std::pow(10.0, p.fGain / 40.0);
    const double omega = 2.0 * std::numbers::pi * p.fCenter / rate;
    const double octaves = p.fBandwidth / 12.0;
    const double alpha = std::sin(omega) * std::sinh(std::log(2.0) / 2.0 * octaves * omega / std::sin(omega));
    const double a0 = 1.0 + alpha / amplitude;
    b0_ = (1.0 + alpha * amplitude) / a0;
    b1_ = -2.0 * std::cos(omega) / a0;
    b2_ = (1.0 - alpha * amplitude) / a0;
    a1_ = b1_;
    a2_ = (1.0 - alpha / amplitude) / a0;
}

void PeakingEq::ProcessChain(PeakingEq* bands, int count, float* stereo, int frames) {
    PeakingEq* active[MaxChain];
    int activeCount = 0;
    for (int i = 0; i < count && i < MaxChain; ++i)
        if (!bands[i].neutral_)
            active[activeCount++] = &bands[i];
    if (activeCount == 0)
        return;
    for (int frame = 0; frame < frames; ++frame) {
        Pair signal{stereo[frame * 2], stereo[frame * 2 + 1]};
        for (int band = 0; band < activeCount; ++band)
            signal = active[band]->step(signal);
        stereo[frame * 2] = static_cast<float>(signal[0]);
        stereo[frame * 2 + 1] = static_cast<float>(signal[1]);
    }
}
