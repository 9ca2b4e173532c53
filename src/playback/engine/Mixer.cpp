#include "Mixer.h"

#include "Channel.h"
#include "EngineModules.h"

#include <QtGlobal>

#include <algorithm>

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
    rate_ = rate;
    if (!openDevice())
        return false;
    open_ = true;
    longestCallback_ = 0;
    return true;
}

bool Mixer::openDevice() {
    auto render = [this](float* out, int frames) { return this->render(out, frames); };
    // A named SDL driver is a choice of SDL's outputs (the tests' disk and dummy drivers among them).
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        device_ = OpenPulseOutput(rate_, render);
    if (!device_)
        device_ = EngineModules::OpenSdlOutput(rate_, render);
    if (!device_)
        return false;
    const Guard lock(device_.get());
    periodFrames_ = device_->PeriodFrames();
    closing_ = false;
    ++generation_;
    quietFrames_ = 0;
    quietReported_ = false;
    return true;
}

void Mixer::closeDevice() {
    finishClose();
    closer_ = std::thread([device = std::move(device_)]() mutable { device.reset(); });
}

void Mixer::Close() {
    if (!open_)
        return;
    open_ = false;
    {
        const Guard lock(device_.get());
        channelCount_ = 0;       // the renders still to come mix silence
        quietReported_ = true;  // and report nothing to an owner that may be ending
    }
    closeDevice();
}

void Mixer::Rest(unsigned generation) {
    if (!device_ || generation != generation_)
        return;
    {
        const Guard lock(device_.get());
        if (anyChannelPlaying()) {  // a play came between the report and now
            quietFrames_ = 0;
            quietReported_ = false;
            return;
        }
        // The renders still to come leave the channels alone: they are the caller's from here.
        closing_ = true;
    }
    // The device plays out what it holds before it closes: the closer thread waits for it.
    closeDevice();
}

bool Mixer::Wake() {
    if (!Resting())
        return true;
    finishClose();
    return openDevice();
}

void Mixer::Settle(bool dropBuffered) {
    if (!device_)
        return;
    if (dropBuffered)
        device_->Drop();
    // Only a pause holds: the end of a track that ended on its own is still to be heard.
    const auto paused = [](const Channel* channel) { return channel->State() == modBass::ActivePaused; };
    device_->Hold(!anyChannelPlaying() && std::any_of(channels_.begin(), channels_.begin() + channelCount_, paused));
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
    return std::chrono::nanoseconds(rate_ > 0 ? 1'000'000'000LL * periodFrames_ / rate_ : 0);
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

int Mixer::render(float* out, int frames) {
    const auto started = std::chrono::steady_clock::now();
    if (closing_) {
        std::fill_n(out, frames * 2, 0.0f);
        return frames;
    }
    if (std::any_of(channels_.begin(), channels_.begin() + channelCount_,
                    [](Channel* channel) { return channel->CatchingUp(); }))
        return 0;
    MixInto(out, frames);
    noteQuiet(frames);
    const long long took =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - started).count();
    if (took > longestCallback_.load(std::memory_order_relaxed))
        longestCallback_.store(took, std::memory_order_relaxed);
    return frames;
}
