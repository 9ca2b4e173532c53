#pragma once
// The last 4096 samples a channel sent to the device, mixed to mono, for the spectrum. The mix
// callback writes; the user-interface thread reads. Relaxed atomics keep both sides wait-free; a
// read that overlaps a write sees a few newer samples, which the analyser does not mind.

#include <array>
#include <atomic>
#include <cstdint>

class HeardHistory {
public:
    static constexpr int Size = 4096;

    // Callback: appends the mono mix of `frames` interleaved stereo frames.
    void Append(const float* stereo, int frames) {
        std::uint32_t next = next_.load(std::memory_order_relaxed);
        for (int i = 0; i < frames; ++i, ++next)
            samples_[next % Size].store((stereo[i * 2] + stereo[i * 2 + 1]) * 0.5f, std::memory_order_relaxed);
        next_.store(next, std::memory_order_release);
    }
    // Any thread: copies the samples, oldest first.
    void CopyTo(std::array<float, Size>& out) const {
        const std::uint32_t next = next_.load(std::memory_order_acquire);
        for (int i = 0; i < Size; ++i)
            out[i] = samples_[(next + i) % Size].load(std::memory_order_relaxed);
    }

private:
    std::array<std::atomic<float>, Size> samples_{};
    std::atomic<std::uint32_t> next_{0};
};
