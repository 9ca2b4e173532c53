#pragma once
// The samples a channel's decoder thread has prepared and the mix callback has not yet played: a
// fixed ring of blocks with one producer (the decoder thread) and one consumer (the callback).
// Neither side ever waits or allocates; each block carries the generation it was decoded for, so
// the callback can drop blocks made before a seek.

#include <array>
#include <atomic>
#include <cstdint>

struct SampleBlock {
    static constexpr int Frames = 1024;
    std::array<float, Frames * 2> samples{};  // interleaved stereo at the output rate
    int count = 0;                            // frames filled
    std::uint32_t generation = 0;             // the channel's generation at decoding
    std::int64_t startSource = 0;             // source frame the block starts at
    bool end = false;                         // no samples: the stream ends at startSource
};

class BlockRing {
public:
    // 16 blocks: about 0.37 s ahead at 44100 Hz.
    static constexpr std::uint32_t Capacity = 16;

    // Producer: the next free block, or null when the ring is full.
    SampleBlock* Writable() {
        const std::uint32_t head = head_.load(std::memory_order_relaxed);
        if (head - tail_.load(std::memory_order_acquire) == Capacity)
            return nullptr;
        return &blocks_[head % Capacity];
    }
    // Producer: hands the block returned by Writable to the consumer.
    void Publish() { head_.store(head_.load(std::memory_order_relaxed) + 1, std::memory_order_release); }

    // Consumer: the oldest published block, or null when none is waiting.
    SampleBlock* Readable() {
        const std::uint32_t tail = tail_.load(std::memory_order_relaxed);
        if (tail == head_.load(std::memory_order_acquire))
            return nullptr;
        return &blocks_[tail % Capacity];
    }
    // Consumer: gives the block returned by Readable back to the producer.
    void Release() { tail_.store(tail_.load(std::memory_order_relaxed) + 1, std::memory_order_release); }

private:
    std::array<SampleBlock, Capacity> blocks_{};
    std::atomic<std::uint32_t> head_{0};  // blocks published so far
    std::atomic<std::uint32_t> tail_{0};  // blocks released so far
};
