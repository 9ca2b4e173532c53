#pragma once
// The output device: one SDL audio device, stereo float at the rate given to Open, whose callback
// mixes every playing channel. The set of channels and the stream volume change only under Lock().
// After RestAfterSeconds in which no channel played, the device can rest: it is closed, so
// neither this process nor the sound server wakes for it until the next play opens it again.

#include <SDL_audio.h>

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

class Channel;

class Mixer {
public:
    static constexpr int MaxChannels = 256;
    static constexpr int RestAfterSeconds = 5;

    // Holds SDL's device lock, which SDL also holds around each callback.
    class Guard {
    public:
        explicit Guard(SDL_AudioDeviceID device) : device_(device) { if (device_) SDL_LockAudioDevice(device_); }
        ~Guard() { if (device_) SDL_UnlockAudioDevice(device_); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        SDL_AudioDeviceID device_;
    };

    // A close still under way is left to the program's end.
    ~Mixer();

    // Opens and starts the default device at `rate` Hz, after a close still under way has ended;
    // false with SDL's reason in SDL_GetError.
    bool Open(int rate);
    // Stops mixing and closes the device on the closer thread, without waiting for it.
    void Close();
    // The output rate given to Open.
    int Rate() const { return rate_; }
    // SDL's device lock for as long as the guard lives; nothing while no device is open or it rests
    // (no callback runs then).
    Guard Lock() const { return Guard(device_); }

    // Called once on the device's thread when the device has played nothing for RestAfterSeconds,
    // with the device's generation; the owner answers with Rest on its own thread. Set before Open.
    void SetQuietHandler(std::function<void(unsigned)> quiet) { quiet_ = std::move(quiet); }
    // Closes the device of `generation` (on the closer thread) if it is still open and no channel
    // plays; a report about an earlier device is ignored.
    void Rest(unsigned generation);
    // Opens the device again after a rest (nothing to do otherwise); false with SDL's reason.
    bool Wake();
    bool Resting() const { return open_ && device_ == 0; }

    // Adds a channel to the mix; false when MaxChannels are mixed already. Lock held.
    bool Attach(Channel* channel);
    // Takes a channel out of the mix. Lock held.
    void Detach(Channel* channel);
    // Linear gain of every stream, 0 to 1. Lock held.
    void SetStreamGain(float gain) { gain_ = gain; }

    // Mixes `frames` stereo frames of all attached channels into `out` (overwritten).
    void MixInto(float* out, int frames);
    // The longest callback so far and the period of one device buffer.
    std::chrono::nanoseconds LongestCallback() const { return std::chrono::nanoseconds(longestCallback_.load()); }
    std::chrono::nanoseconds BufferPeriod() const;
    int BufferFrames() const { return bufferFrames_; }

private:
    static void Callback(void* self, Uint8* stream, int bytes);

    // Waits for the closer thread of the last Close or Rest.
    void finishClose();
    // Opens the SDL device at rate_ and starts it; false with SDL's reason.
    bool openDevice();
    // Whether an attached channel is playing. Callback or lock.
    bool anyChannelPlaying() const;
    // Callback: counts the frames in which nothing played and reports a long enough quiet once.
    void noteQuiet(int frames);

    SDL_AudioDeviceID device_ = 0;
    bool open_ = false;   // between Open and Close, resting or not
    std::thread closer_;  // closes the last device (and, after Close, SDL's audio)
    std::function<void(unsigned)> quiet_;
    unsigned generation_ = 0;      // counts the devices opened, so a late report finds its own
    int quietFrames_ = 0;          // callback or lock: frames since a channel last played
    bool quietReported_ = false;  // callback or lock; also set by Close to stop the reports
    bool closing_ = false;         // lock: a resting device's last callbacks mix nothing
    int rate_ = 0;
    int bufferFrames_ = 0;
    std::array<Channel*, MaxChannels> channels_{};
    int channelCount_ = 0;
    float gain_ = 1.0f;
    std::atomic<long long> longestCallback_{0};
};
