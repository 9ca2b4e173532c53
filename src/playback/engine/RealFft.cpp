#include "RealFft.h"

#include <cmath>
#include <numbers>
#include <utility>

RealFft::RealFft(int size) : size_(size), turns_(std::size_t(size / 2)), reversed_(std::size_t(size / 2)), half_(std::size_t(size / 2)) {
    const int half = size / 2;
    for (int k = 0; k < half; ++k) {
        const double angle = -2.0 * std::numbers::pi * k / size;
        turns_[k] = {float(std::cos(angle)), float(std::sin(angle))};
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
    for (int m = 0; m < half; ++m)
        half_[reversed_[m]] = {input[2 * m], input[2 * m + 1]};
    transformHalf();
    // Z = E + iO, where E and O are the spectra of the even and odd samples; the real block's
    // spectrum is E + e^(-2 pi i k / size) O.
    bins[0] = {half_[0].real() + half_[0].imag(), 0.0f};
    bins[half] = {half_[0].real() - half_[0].imag(), 0.0f};
    for (int k = 1; k < half; ++k) {
        const std::complex<float> z = half_[k];
        const std::complex<float> mirrored = std::conj(half_[half - k]);
        const std::complex<float> even = 0.5f * (z + mirrored);
        const std::complex<float> odd = std::complex<float>(0.0f, -0.5f) * (z - mirrored);
        bins[k] = even + turns_[k] * odd;
    }
}

// In-place radix-2 decimation in time over half_, already in bit-reversed order.
void RealFft::transformHalf() {
    const int half = size_ / 2;
    for (int length = 2; length <= half; length *= 2) {
        const int stride = size_ / length;  // e^(-2 pi i j / length) is turns_[j * stride]
        for (int start = 0; start < half; start += length) {
            for (int j = 0; j < length / 2; ++j) {
                std::complex<float>& a = half_[start + j];
                std::complex<float>& b = half_[start + j + length / 2];
                const std::complex<float> turn = turns_[j * stride];
                // The product spelled out: std::complex's operator* also guards infinities,
                // which the samples never hold, at several times the cost.
                const float re = turn.real() * b.real() - turn.imag() * b.imag();
                const float im = turn.real() * b.imag() + turn.imag() * b.real();
                b = {a.real() - re, a.imag() - im};
                a = {a.real() + re, a.imag() + im};
            }
        }
    }
}
