#pragma once
// Stereo frames at the output rate that a decoder has made and not handed out yet: a decoded block
// rarely matches the size the channel asks for.

#include <algorithm>
#include <cstddef>
#include <vector>

class PendingFrames {
public:
    bool Empty() const { return read_ == samples_.size(); }

    // Copies up to `frames` frames to `stereo` and returns how many; once all are taken the store
    // starts over.
    std::size_t TakeInto(float* stereo, std::size_t frames) {
        const std::size_t count = std::min(frames, (samples_.size() - read_) / 2);
        std::copy_n(samples_.data() + read_, count * 2, stereo);
        read_ += count * 2;
        if (Empty())
            Clear();
        return count;
    }

    void Clear() {
        samples_.clear();
        read_ = 0;
    }

    void Add(float left, float right) {
        samples_.push_back(left);
        samples_.push_back(right);
    }

    void Append(const float* stereo, std::size_t frames) { samples_.insert(samples_.end(), stereo, stereo + frames * 2); }

    // Room for up to `frames` frames at the end, for a converter to write into; Keep then says how
    // many of them it made.
    float* Extend(std::size_t frames) {
        extendedFrom_ = samples_.size();
        samples_.resize(extendedFrom_ + frames * 2);
        return samples_.data() + extendedFrom_;
    }
    void Keep(std::size_t frames) { samples_.resize(extendedFrom_ + frames * 2); }

private:
    std::vector<float> samples_;  // interleaved left and right
    std::size_t read_ = 0;        // floats of samples_ already handed out
    std::size_t extendedFrom_ = 0;
};
