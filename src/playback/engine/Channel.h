#pragma once
// One open file being played: its decoder, the decoder thread that fills the block ring ahead of
// the device, and what the mix callback applies to it (effects, pan, volume). Methods marked
// "device lock" change what the callback reads and must be called with the mixer's lock held.

#include "BlockRing.h"
#include "Decoder.h"
#include "HeardHistory.h"
#include "PeakingEq.h"
#include "TagReader.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class FileShareLock;

class Channel {
public:
    static constexpr int MaxEffects = PeakingEq::MaxChain;
    static constexpr int MaxMixFrames = 4096;  // the most frames one MixInto call may ask for

    // Takes over `decoder`, already open on `path`; decoding ahead starts with the first play.
    Channel(std::unique_ptr<Decoder> decoder, std::string path, bool loop, int outputRate);
    ~Channel();
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    // What the file holds.
    const SourceInfo& Info() const { return info_; }
    // The file, as opened.
    const std::string& Path() const { return path_; }
    // True when the channel wraps to its start at the end.
    bool Loops() const { return loop_; }
    // modBass activity state.
    std::uint32_t State() const;
    // Length in source frames: the header's until the real end has been decoded.
    std::int64_t LengthFrames() const { return length_.load(std::memory_order_acquire); }
    // The source frame being heard when the output holds `lagFrames` output frames not yet
    // sounding: never before the start or the last seek, and the end once the end was mixed.
    std::int64_t HeardFrames(int lagFrames) const;

    // Starts or resumes; `restart` from the start, an ended channel ends again. Device lock.
    void Play(bool restart);
    // Holds the position and the decoded blocks. Device lock.
    void Pause();
    // Stops and drops the decoded blocks; the position stays. Device lock.
    void Stop();
    // Moves to `frame`; what is heard next comes from there. Device lock.
    void SetPosition(std::int64_t frame);
    // Balance, -1 left only to +1 right only. Device lock.
    void SetPan(float pan) { pan_ = pan; }
    float Pan() const { return pan_; }
    // The channel's own linear volume, 0 to 1. Device lock.
    void SetVolume(float volume) { volume_ = volume; }
    float Volume() const { return volume_; }
    // Adds a neutral equalizer band; its index, or nothing when the channel has no room. Device lock.
    std::optional<int> AddEffect();
    // Sets band `index` from AddEffect. Device lock.
    void SetEffect(int index, const modBass::ParamEq& parameters);
    // The parameters of band `index`.
    const modBass::ParamEq& Effect(int index) const { return effects_[index].Parameters(); }
    // The last samples heard, for the spectrum.
    const HeardHistory& History() const { return history_; }
    // Tag fields of the file, read once on the user-interface thread and kept.
    std::optional<TagFields>& CachedTags() { return tags_; }
    // Fields the decoder read from the file itself (see Decoder::OwnTags).
    const TagFields& DecoderTags() const { return decoder_->OwnTags(); }

    // Mix callback: adds up to `frames` (at most MaxMixFrames) of this channel, scaled by `gain`.
    void MixInto(float* out, int frames, float gain);
    // Mix callback: true while the channel plays but its decoder has not delivered the first frames
    // since its start or last seek yet.
    bool CatchingUp();

private:
    enum class Activity { Stopped, Playing, Paused };

    void requestSeek(std::int64_t frame);
    void wakeDecoder();
    void startDecoder();
    void decodeAhead();
    void waitForWork(std::uint32_t generation, bool ended);
    int takeFrames(int frames);
    // Callback: drops blocks of an earlier generation at the head of the ring; true when a block
    // of `generation` is next.
    bool skipStaleBlocks(std::uint32_t generation);

    std::unique_ptr<Decoder> decoder_;
    std::unique_ptr<FileShareLock> fileLock_;
    const SourceInfo info_;
    const std::string path_;
    const bool loop_;
    const int outputRate_;
    const double sourcePerOutput_;  // source frames per output frame

    // The ring and the callback's work area, made at the first play: a channel opened only for its
    // length and tags (a playlist row) needs neither.
    struct PlaybackBuffers {
        BlockRing ring;
        std::array<float, MaxMixFrames * 2> scratch;
    };
    std::unique_ptr<PlaybackBuffers> buffers_;
    HeardHistory history_;
    std::array<PeakingEq, MaxEffects> effects_{};
    int effectCount_ = 0;
    float pan_ = 0.0f;
    float volume_ = 1.0f;
    std::atomic<Activity> activity_{Activity::Stopped};
    std::atomic<bool> stalled_{false};
    std::atomic<bool> ended_{false};
    std::atomic<std::uint32_t> generation_{0};
    std::atomic<std::int64_t> seekTarget_{0};
    std::atomic<std::int64_t> heard_{0};
    std::atomic<std::int64_t> length_{0};
    int readOffset_ = 0;  // callback only: frames of the current block already mixed
    std::uint32_t tookGeneration_ = ~0u;  // callback: the generation it last took frames of

    std::optional<TagFields> tags_;

    std::mutex wakeMutex_;
    std::condition_variable wake_;
    std::atomic<bool> quit_{false};
    std::thread worker_;
};
