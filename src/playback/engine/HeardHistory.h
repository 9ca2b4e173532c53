#pragma once
// The samples a channel sent to the device, mixed to mono, for the spectrum: the reader asks for
// 4096 of them ending a given number of samples back, so that it sees what the device is sounding
// now rather than what it has been handed to sound next. The mix callback writes; the
// user-interface thread reads. Relaxed atomics keep both sides wait-free; a read that overlaps a
// write sees a few newer samples, which the analyser does not mind.

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>

class HeardHistory {
public:
    static constexpr int Size = 4096;
    static constexpr int MaxLag = 12288;  // what a sound server's quarter-second buffer holds at 48 kHz

    // Callback: appends the mono mix of `frames` interleaved stereo frames.
    void Append(const float* stereo, int frames) {
        std::uint32_t next = next_.load(std::memory_order_relaxed);
        for (int i = 0; i < frames; ++i, ++next)
            samples_[next % Capacity].store((stereo[i * 2] + stereo[i * 2 + 1]) * 0.5f, std::memory_order_relaxed);
        next_.store(next, std::memory_order_release);
    }
    // Any thread: copies the Size samples that end `lag` samples (at most MaxLag) before the
    // newest, oldest first.
    void CopyTo(std::array<float, Size>& out, int lag) const {
        const std::uint32_t end = next_.load(std::memory_order_acquire) - std::uint32_t(std::clamp(lag, 0, MaxLag));
        for (int i = 0; i < Size; ++i)
            out[i] = samples_[(end - Size + i) % Capacity].load(std::memory_order_relaxed);
    }

private:
    static constexpr int Capacity = Size + MaxLag;  // a power of two, so the index survives the wrap
    static_assert((Capacity & (Capacity - 1)) == 0);

    std::array<std::atomic<float>, Capacity> samples_{};
    std::atomic<std::uint32_t> next_{0};
};
