#pragma once
// The discrete Fourier transform of a block of real samples whose length is a power of two: the
// block is taken as half as many complex values (even samples real, odd imaginary), transformed by
// an iterative radix-2 FFT and split into the spectrum of the real block. A few kilobytes of
// tables, where a general FFT library brings megabytes of code into memory for this one size.

#include <complex>
#include <vector>

class RealFft {
public:
    // `size`: a power of two, at least 2.
    explicit RealFft(int size);

    int Size() const { return size_; }
    // Writes bins 0 to size/2 of the spectrum of `input` (size samples) to `bins`: sum over n of
    // input[n] * e^(-2 pi i k n / size), unscaled.
    void Transform(const float* input, std::complex<float>* bins);

private:
    void transformHalf();
    // The `span` butterflies of one group: re/im[j] with re/im[j + span], by the stage's factors.
    static void butterflies(float* re, float* im, const float* turnRe, const float* turnIm, int span);

    // Real and imaginary parts are kept apart: stored and read back as pairs, complex values stall
    // the processor's store forwarding in the butterflies, several times slower.
    const int size_;
    std::vector<float> turnRe_, turnIm_;  // e^(-2 pi i k / size) for k below size / 2
    std::vector<float> stageTurnRe_, stageTurnIm_;  // the same, in the order each stage uses them
    std::vector<int> reversed_;           // bit-reversed order of the half-size indices
    std::vector<float> re_, im_;          // the packed block, transformed in place
};
