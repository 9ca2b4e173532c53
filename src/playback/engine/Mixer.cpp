#include "Mixer.h"

#include "Channel.h"

#include <SDL.h>

#include <algorithm>

namespace {

// About 23 ms at 44100 Hz: short enough for a prompt pause, long enough for a busy machine. The
// sound server keeps about one period; with four times as many frames it works a third as hard,
// but a pause or a seek is then heard only up to 200 ms later.
constexpr Uint16 PeriodFrames = 1024;

}  // namespace

Mixer::~Mixer() {
    Close();
    if (closer_.joinable())
        closer_.detach();  // the program is ending: its end takes the device with it
}

void Mixer::finishClose() {
    if (closer_.joinable())
        closer_.join();
}

bool Mixer::Open(int rate) {
    finishClose();
    // SDL would turn SIGINT and SIGTERM into quit events nobody reads here; the program ends on
    // them itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    rate_ = rate;
    if (!openDevice()) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    open_ = true;
    longestCallback_ = 0;
    return true;
}

bool Mixer::openDevice() {
    SDL_AudioSpec wanted{};
    wanted.freq = rate_;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = PeriodFrames;
    wanted.callback = &Mixer::Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);  // SDL converts if the device differs
    if (device_ == 0)
        return false;
    bufferFrames_ = obtained.samples;
    closing_ = false;
    ++generation_;
    quietFrames_ = 0;
    quietReported_ = false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void Mixer::Close() {
    if (!open_)
        return;
    open_ = false;
    {
        const Guard lock(device_);
        channelCount_ = 0;       // the callbacks still to come mix silence
        quietReported_ = true;  // and report nothing to an owner that may be ending
    }
    finishClose();
    closer_ = std::thread([device = device_] {
        if (device != 0)
            SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    });
    device_ = 0;
}

void Mixer::Rest(unsigned generation) {
    if (device_ == 0 || generation != generation_)
        return;
    {
        const Guard lock(device_);
        if (anyChannelPlaying()) {  // a play came between the report and now
            quietFrames_ = 0;
            quietReported_ = false;
            return;
        }
        // The callbacks still to come leave the channels alone: they are the caller's from here.
        closing_ = true;
    }
    // The device's thread plays out what it holds before it ends: the closer thread waits for it.
    finishClose();
    closer_ = std::thread([device = device_] { SDL_CloseAudioDevice(device); });
    device_ = 0;
}

bool Mixer::Wake() {
    if (!Resting())
        return true;
    finishClose();
    return openDevice();
}

bool Mixer::anyChannelPlaying() const {
    return std::any_of(channels_.begin(), channels_.begin() + channelCount_, [](const Channel* channel) {
        const auto state = channel->State();
        return state == modBass::ActivePlaying || state == modBass::ActiveStalled;
    });
}

void Mixer::noteQuiet(int frames) {
    if (anyChannelPlaying()) {
        quietFrames_ = 0;
        return;
    }
    if (quietFrames_ < rate_ * RestAfterSeconds) {
        quietFrames_ += frames;
        return;
    }
    if (!quietReported_ && quiet_) {
        quietReported_ = true;
        quiet_(generation_);
    }
}

bool Mixer::Attach(Channel* channel) {
    if (channelCount_ == MaxChannels)
        return false;
    channels_[channelCount_++] = channel;
    return true;
}

void Mixer::Detach(Channel* channel) {
    const auto end = channels_.begin() + channelCount_;
    const auto found = std::find(channels_.begin(), end, channel);
    if (found == end)
        return;
    *found = channels_[--channelCount_];
}

std::chrono::nanoseconds Mixer::BufferPeriod() const {
    return std::chrono::nanoseconds(rate_ > 0 ? 1'000'000'000LL * bufferFrames_ / rate_ : 0);
}

void Mixer::MixInto(float* out, int frames) {
    std::fill_n(out, frames * 2, 0.0f);
    for (int done = 0; done < frames;) {
        const int chunk = std::min(frames - done, Channel::MaxMixFrames);
        for (int i = 0; i < channelCount_; ++i)
            channels_[i]->MixInto(out + done * 2, chunk, gain_);
        done += chunk;
    }
}

void Mixer::Callback(void* self, Uint8* stream, int bytes) {
    const auto started = std::chrono::steady_clock::now();
    auto* mixer = static_cast<Mixer*>(self);
    if (mixer->closing_) {
        std::fill_n(stream, bytes, Uint8{0});
        return;
    }
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    mixer->MixInto(reinterpret_cast<float*>(stream), frames);
    mixer->noteQuiet(frames);
    const long long took =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - started).count();
    if (took > mixer->longestCallback_.load(std::memory_order_relaxed))
        mixer->longestCallback_.store(took, std::memory_order_relaxed);
}
