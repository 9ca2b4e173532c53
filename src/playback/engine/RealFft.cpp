#include "RealFft.h"

#include <algorithm>
#include <cmath>
#include <numbers>

RealFft::RealFft(int size)
    : size_(size), turnRe_(std::size_t(size / 2)), turnIm_(std::size_t(size / 2)),
      stageTurnRe_(std::size_t(std::max(size / 2 - 1, 1))), stageTurnIm_(std::size_t(std::max(size / 2 - 1, 1))),
      reversed_(std::size_t(size / 2)), re_(std::size_t(size / 2)), im_(std::size_t(size / 2)) {
    const int half = size / 2;
    for (int k = 0; k < half; ++k) {
        const double angle = -2.0 * std::numbers::pi * k / size;
        turnRe_[k] = float(std::cos(angle));
        turnIm_[k] = float(std::sin(angle));
    }
    // The stage whose butterflies span `span` values uses e^(-2 pi i j / (2 span)) for j below span,
    // kept from index span - 1 on.
    for (int span = 1; span < half; span *= 2)
        for (int j = 0; j < span; ++j) {
            stageTurnRe_[std::size_t(span - 1 + j)] = turnRe_[std::size_t(j * (half / span))];
            stageTurnIm_[std::size_t(span - 1 + j)] = turnIm_[std::size_t(j * (half / span))];
        }
    int bits = 0;
    while ((1 << bits) < half)
        ++bits;
    for (int i = 0; i < half; ++i) {
        int r = 0;
        for (int b = 0; b < bits; ++b)
            r |= ((i >> b) & 1) << (bits - 1 - b);
        reversed_[i] = r;
    }
}

void RealFft::Transform(const float* input, std::complex<float>* bins) {
    const int half = size_ / 2;
    for (int m = 0; m < half; ++m) {
        re_[reversed_[m]] = input[2 * m];
        im_[reversed_[m]] = input[2 * m + 1];
    }
    transformHalf();
    // Z = E + iO, where E and O are the spectra of the even and odd samples; the real block's
    // spectrum is E + e^(-2 pi i k / size) O.
    bins[0] = {re_[0] + im_[0], 0.0f};
    bins[half] = {re_[0] - im_[0], 0.0f};
    for (int k = 1; k < half; ++k) {
        const float evenRe = 0.5f * (re_[k] + re_[half - k]);
        const float evenIm = 0.5f * (im_[k] - im_[half - k]);
        const float oddRe = 0.5f * (im_[k] + im_[half - k]);
        const float oddIm = -0.5f * (re_[k] - re_[half - k]);
        bins[k] = {evenRe + turnRe_[k] * oddRe - turnIm_[k] * oddIm, evenIm + turnRe_[k] * oddIm + turnIm_[k] * oddRe};
    }
}

// In-place radix-2 decimation in time over re_ and im_, already in bit-reversed order. Each
// stage reads its factors in order, so the butterflies of a group run four at a time.
void RealFft::transformHalf() {
    const int half = size_ / 2;
    for (int span = 1; span < half; span *= 2) {
        const float* const turnRe = stageTurnRe_.data() + (span - 1);
        const float* const turnIm = stageTurnIm_.data() + (span - 1);
        for (int start = 0; start < half; start += 2 * span)
            butterflies(re_.data() + start, im_.data() + start, turnRe, turnIm, span);
    }
}

void RealFft::butterflies(float* __restrict re, float* __restrict im, const float* __restrict turnRe,
                          const float* __restrict turnIm, int span) {
    float* __restrict upperRe = re + span;
    float* __restrict upperIm = im + span;
#pragma GCC ivdep
    for (int j = 0; j < span; ++j) {
        const float productRe = turnRe[j] * upperRe[j] - turnIm[j] * upperIm[j];
        const float productIm = turnRe[j] * upperIm[j] + turnIm[j] * upperRe[j];
        upperRe[j] = re[j] - productRe;
        upperIm[j] = im[j] - productIm;
        re[j] += productRe;
        im[j] += productIm;
    }
}
