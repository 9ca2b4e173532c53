#include "RealFft.h"

#include <cmath>
#include <numbers>

RealFft::RealFft(int size)
    : size_(size), turnRe_(std::size_t(size / 2)), turnIm_(std::size_t(size / 2)), reversed_(std::size_t(size / 2)),
      re_(std::size_t(size / 2)), im_(std::size_t(size / 2)) {
    const int half = size / 2;
    for (int k = 0; k < half; ++k) {
        const double angle = -2.0 * std::numbers::pi * k / size;
        turnRe_[k] = float(std::cos(angle));
        turnIm_[k] = float(std::sin(angle));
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

// In-place radix-2 decimation in time over re_ and im_, already in bit-reversed order.
void RealFft::transformHalf() {
    const int half = size_ / 2;
    float* re = re_.data();
    float* im = im_.data();
    for (int length = 2; length <= half; length *= 2) {
        const int stride = size_ / length;  // e^(-2 pi i j / length) is turn[j * stride]
        const int span = length / 2;
        for (int start = 0; start < half; start += length) {
            for (int j = 0; j < span; ++j) {
                const int a = start + j, b = a + span;
                const float turnRe = turnRe_[j * stride], turnIm = turnIm_[j * stride];
                const float productRe = turnRe * re[b] - turnIm * im[b];
                const float productIm = turnRe * im[b] + turnIm * re[b];
                re[b] = re[a] - productRe;
                im[b] = im[a] - productIm;
                re[a] += productRe;
                im[a] += productIm;
            }
        }
    }
}
