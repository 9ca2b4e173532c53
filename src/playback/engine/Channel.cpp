#include "Channel.h"

#include "FileShareLock.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace {

// How often the decoder thread of a playing channel looks for room in its full ring. The callback
// cannot wake it (that would take a lock). The ring holds 370 ms: a look every third of that
// still finds it two thirds full at worst, and each wake-up, which costs the thread more than
// decoding the blocks it refills, comes seldom enough.
constexpr auto RefillInterval = std::chrono::milliseconds(120);

}  // namespace

Channel::Channel(std::unique_ptr<Decoder> decoder, std::string path, bool loop, int outputRate)
    : decoder_(std::move(decoder)),
      fileLock_(std::make_unique<FileShareLock>(QFile::decodeName(path.c_str()))),
      info_(decoder_->Info()),
      path_(std::move(path)),
      loop_(loop),
      outputRate_(outputRate),
      sourcePerOutput_(static_cast<double>(info_.rate) / outputRate) {
    length_ = info_.lengthFrames;
}

Channel::~Channel() {
    quit_ = true;
    decoder_->Abort();
    wakeDecoder();
    if (worker_.joinable())
        worker_.join();
}

// A channel opened only for its length and tags (a playlist row) never decodes: the decoder
// thread starts with the first play.
void Channel::startDecoder() {
    if (!buffers_)
        buffers_ = std::make_unique<PlaybackBuffers>();
    if (!worker_.joinable())
        worker_ = std::thread([this] { decodeAhead(); });
}

std::uint32_t Channel::State() const {
    switch (activity_.load()) {
    case Activity::Playing: return stalled_ ? modBass::ActiveStalled : modBass::ActivePlaying;
    case Activity::Paused: return modBass::ActivePaused;
    case Activity::Stopped: break;
    }
    return modBass::ActiveStopped;
}

std::int64_t Channel::HeardFrames(int lagFrames) const {
    const std::int64_t mixed = heard_.load(std::memory_order_acquire);
    if (ended_)
        return mixed;
    return std::max<std::int64_t>(seekTarget_.load(), mixed - std::llround(lagFrames * sourcePerOutput_));
}

void Channel::Play(bool restart) {
    startDecoder();  // before the callback can see the channel playing
    if (restart)
        requestSeek(0);
    else if (ended_)
        requestSeek(heard_);  // lets the decoder thread report the end once more
    stalled_ = false;
    activity_ = Activity::Playing;
    wakeDecoder();
}

void Channel::Pause() { activity_ = Activity::Paused; }

void Channel::Stop() {
    activity_ = Activity::Stopped;
    requestSeek(heard_);  // drops what was decoded ahead; playing again goes on from here
}

void Channel::SetPosition(std::int64_t frame) { requestSeek(frame); }

void Channel::requestSeek(std::int64_t frame) {
    seekTarget_ = frame;
    heard_ = frame;
    ended_ = false;
    generation_.fetch_add(1, std::memory_order_release);
    wakeDecoder();
}

void Channel::wakeDecoder() {
    {
        // Taken once so a decoder thread about to wait has either seen the change or waits now.
        std::lock_guard lock(wakeMutex_);
    }
    wake_.notify_one();
}

std::optional<int> Channel::AddEffect() {
    if (effectCount_ == MaxEffects)
        return std::nullopt;
    effects_[effectCount_] = PeakingEq{};
    return effectCount_++;
}

void Channel::SetEffect(int index, const modBass::ParamEq& parameters) {
    effects_[index].Configure(parameters, outputRate_);
}

// The decoder thread: keeps the ring full with blocks of the current generation, seeks when the
// generation changes, and at the end of the file either wraps (loop flag) or queues an end block.
void Channel::decodeAhead() {
    std::uint32_t generation = 0;  // a new channel's; a seek may come before this thread runs
    std::int64_t base = 0;         // source frame of the last seek
    std::int64_t produced = 0;     // output frames decoded since then
    bool ended = false;
    while (!quit_) {
        const std::uint32_t current = generation_.load(std::memory_order_acquire);
        if (current != generation) {
            generation = current;
            base = seekTarget_.load();
            produced = 0;
            ended = false;
            decoder_->Seek(base);
        }
        SampleBlock* block = ended ? nullptr : buffers_->ring.Writable();
        if (!block) {
            waitForWork(generation, ended);
            continue;
        }
        block->generation = generation;
        block->startSource = base + std::llround(produced * sourcePerOutput_);
        block->end = false;
        block->count = decoder_->Read(block->samples.data(), SampleBlock::Frames);
        if (block->count > 0) {
            produced += block->count;
            buffers_->ring.Publish();
            continue;
        }
        if (quit_)
            break;
        length_ = block->startSource;  // the real end, whatever the header announced
        if (loop_ && (base > 0 || produced > 0) && decoder_->Seek(0)) {
            base = 0;
            produced = 0;
            continue;
        }
        block->end = true;
        buffers_->ring.Publish();
        ended = true;
    }
}

// Sleeps until there may be something to do: a seek, the end of the channel, or (while playing)
// room in the ring. A channel that is not playing sleeps until it is told.
void Channel::waitForWork(std::uint32_t generation, bool ended) {
    std::unique_lock lock(wakeMutex_);
    const auto changed = [&] { return quit_ || generation_.load() != generation; };
    const auto playing = [&] { return activity_.load() == Activity::Playing; };
    if (ended)
        wake_.wait(lock, changed);
    else if (!playing())
        wake_.wait(lock, [&] { return changed() || playing(); });
    else
        wake_.wait_for(lock, RefillInterval, changed);
}

bool Channel::skipStaleBlocks(std::uint32_t generation) {
    while (SampleBlock* block = buffers_->ring.Readable()) {
        if (block->generation == generation)
            return true;
        buffers_->ring.Release();
        readOffset_ = 0;
    }
    return false;
}

bool Channel::CatchingUp() {
    if (activity_.load(std::memory_order_relaxed) != Activity::Playing)
        return false;
    const std::uint32_t generation = generation_.load(std::memory_order_acquire);
    return tookGeneration_ != generation && !skipStaleBlocks(generation);
}

// Callback side: moves up to `frames` frames of the current generation from the ring to the scratch area,
// dropping stale blocks and noting the end of the stream.
int Channel::takeFrames(int frames) {
    const std::uint32_t generation = generation_.load(std::memory_order_acquire);
    int taken = 0;
    while (taken < frames) {
        if (!skipStaleBlocks(generation)) {
            // Running dry before the first block of a start or seek is the decoder catching up.
            stalled_ = tookGeneration_ == generation;
            break;
        }
        SampleBlock* block = buffers_->ring.Readable();
        if (block->end) {
            heard_ = block->startSource;
            ended_ = true;
            activity_ = Activity::Stopped;
            buffers_->ring.Release();
            break;
        }
        tookGeneration_ = generation;
        const int count = std::min(block->count - readOffset_, frames - taken);
        std::copy_n(block->samples.data() + readOffset_ * 2, count * 2, buffers_->scratch.data() + taken * 2);
        readOffset_ += count;
        taken += count;
        heard_ = block->startSource + std::llround(readOffset_ * sourcePerOutput_);
        if (readOffset_ == block->count) {
            buffers_->ring.Release();
            readOffset_ = 0;
        }
    }
    if (taken == frames)
        stalled_ = false;
    return taken;
}

void Channel::MixInto(float* out, int frames, float gain) {
    if (activity_.load(std::memory_order_relaxed) != Activity::Playing)
        return;
    const int taken = takeFrames(frames);
    if (taken == 0)
        return;
    PeakingEq::ProcessChain(effects_.data(), effectCount_, buffers_->scratch.data(), taken);
    history_.Append(buffers_->scratch.data(), taken);
    // Pan is a balance: the far side fades out, the near side keeps its level.
    const float left = gain * volume_ * (pan_ > 0.0f ? 1.0f - pan_ : 1.0f);
    const float right = gain * volume_ * (pan_ < 0.0f ? 1.0f + pan_ : 1.0f);
    for (int i = 0; i < taken; ++i) {
        out[i * 2] += buffers_->scratch[i * 2] * left;
        out[i * 2 + 1] += buffers_->scratch[i * 2 + 1] * right;
    }
}
