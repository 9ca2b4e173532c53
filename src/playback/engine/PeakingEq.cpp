#include "PeakingEq.h"

#include <cmath>
#include <immintrin.h>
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

bool PeakingEq::WideAvailable() {
    static const bool available = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return available;
}

void PeakingEq::ProcessChain(PeakingEq* bands, int count, float* stereo, int frames, Path path) {
    PeakingEq* active[MaxChain];
    int activeCount = 0;
    for (int i = 0; i < count && i < MaxChain; ++i)
        if (!bands[i].neutral_)
            active[activeCount++] = &bands[i];
    if (activeCount == 0 || frames <= 0)
        return;
    const bool wide = path == Path::Wide || (path == Path::Automatic && WideAvailable());
    if (wide)
        processWide(active, activeCount, stereo, frames);
    else
        processPortable(active, activeCount, stereo, frames);
}

void PeakingEq::processPortable(PeakingEq* const* active, int count, float* stereo, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        Pair signal{stereo[frame * 2], stereo[frame * 2 + 1]};
        for (int band = 0; band < count; ++band)
            signal = active[band]->step(signal);
        stereo[frame * 2] = static_cast<float>(signal[0]);
        stereo[frame * 2 + 1] = static_cast<float>(signal[1]);
    }
}

namespace {

constexpr int MaxPairs = PeakingEq::MaxChain / 2;
#define ZARNO_WIDE __attribute__((target("avx2,fma")))

// The bands two by two: lanes 0 and 1 hold the left and right side of band 2g, lanes 2 and 3
// those of band 2g + 1. `out` is each band's output of the previous step.
struct BandPairs {
    __m256d b0[MaxPairs], b1[MaxPairs], b2[MaxPairs], a2[MaxPairs];
    __m256d z1[MaxPairs], z2[MaxPairs], out[MaxPairs];
};

// A vector from its lanes in memory order.
ZARNO_WIDE inline __m256d Lanes(double l0, double l1, double l2, double l3) { return _mm256_set_pd(l3, l2, l1, l0); }

// Lanes of pair g whose band has a frame to filter at step t; the others keep their memory.
ZARNO_WIDE inline __m256d ActiveLanes(int t, int g, int frames) {
    const auto active = [&](int band) { return t - band >= 0 && t - band < frames ? -1LL : 0LL; };
    const long long first = active(2 * g), second = active(2 * g + 1);
    return _mm256_castsi256_pd(_mm256_set_epi64x(second, second, first, first));
}

// One step of the wavefront; Edge is for the steps where some bands have no frame yet or any more.
template <bool Edge>
ZARNO_WIDE inline void WideStep(BandPairs& p, int pairs, __m256d feed, int t, int frames) {
    // From the last pair down, so each pair still sees its neighbour's output of the step before.
    for (int g = pairs - 1; g >= 0; --g) {
        const __m256d in = _mm256_permute2f128_pd(g ? p.out[g - 1] : feed, p.out[g], 0x21);
        const __m256d out = _mm256_fmadd_pd(p.b0[g], in, p.z1[g]);
        __m256d z1 = _mm256_fmadd_pd(p.b1[g], _mm256_sub_pd(in, out), p.z2[g]);  // a1 equals b1
        __m256d z2 = _mm256_fmsub_pd(p.b2[g], in, _mm256_mul_pd(p.a2[g], out));
        if constexpr (Edge) {
            const __m256d lanes = ActiveLanes(t, g, frames);
            z1 = _mm256_blendv_pd(p.z1[g], z1, lanes);
            z2 = _mm256_blendv_pd(p.z2[g], z2, lanes);
        }
        p.z1[g] = z1;
        p.z2[g] = z2;
        p.out[g] = out;
    }
}

}  // namespace

ZARNO_WIDE void PeakingEq::processWide(PeakingEq* const* active, int count, float* stereo, int frames) {
    static const PeakingEq identity{};  // pads an odd chain: b0 = 1, the rest 0
    const int pairs = (count + 1) / 2;
    const auto band = [&](int k) -> const PeakingEq& { return k < count ? *active[k] : identity; };
    BandPairs p;
    for (int g = 0; g < pairs; ++g) {
        const PeakingEq &a = band(2 * g), &b = band(2 * g + 1);
        p.b0[g] = Lanes(a.b0_, a.b0_, b.b0_, b.b0_);
        p.b1[g] = Lanes(a.b1_, a.b1_, b.b1_, b.b1_);
        p.b2[g] = Lanes(a.b2_, a.b2_, b.b2_, b.b2_);
        p.a2[g] = Lanes(a.a2_, a.a2_, b.a2_, b.a2_);
        p.z1[g] = Lanes(a.z1_[0], a.z1_[1], b.z1_[0], b.z1_[1]);
        p.z2[g] = Lanes(a.z2_[0], a.z2_[1], b.z2_[0], b.z2_[1]);
        p.out[g] = _mm256_setzero_pd();
    }
    const int lastBand = 2 * pairs - 1;
    const int steps = frames + lastBand;
    for (int t = 0; t < steps; ++t) {
        const __m256d feed = t < frames ? Lanes(0, 0, stereo[t * 2], stereo[t * 2 + 1]) : _mm256_setzero_pd();
        if (t < lastBand || t >= frames)
            WideStep<true>(p, pairs, feed, t, frames);
        else
            WideStep<false>(p, pairs, feed, t, frames);
        if (const int done = t - lastBand; done >= 0) {
            const __m128d last = _mm256_extractf128_pd(p.out[pairs - 1], 1);
            stereo[done * 2] = static_cast<float>(_mm_cvtsd_f64(last));
            stereo[done * 2 + 1] = static_cast<float>(_mm_cvtsd_f64(_mm_unpackhi_pd(last, last)));
        }
    }
    for (int k = 0; k < count; ++k) {
        alignas(32) double lanes1[4], lanes2[4];
        _mm256_store_pd(lanes1, p.z1[k / 2]);
        _mm256_store_pd(lanes2, p.z2[k / 2]);
        const int lane = (k % 2) * 2;
        active[k]->z1_ = Pair{lanes1[lane], lanes1[lane + 1]};
        active[k]->z2_ = Pair{lanes2[lane], lanes2[lane + 1]};
    }
}
