#pragma once
// The output device: one SDL audio device, stereo float at the rate given to Open, whose callback
// mixes every playing channel. The set of channels and the stream volume change only under Lock().

#include <SDL_audio.h>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>

class Channel;

class Mixer {
public:
    static constexpr int MaxChannels = 256;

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
    // SDL's device lock for as long as the guard lives; nothing while no device is open.
    Guard Lock() const { return Guard(device_); }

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

private:
    static void Callback(void* self, Uint8* stream, int bytes);

    // Waits for the closer thread of the last Close.
    void finishClose();

    SDL_AudioDeviceID device_ = 0;
    std::thread closer_;  // closes the last device and SDL's audio
    int rate_ = 0;
    int bufferFrames_ = 0;
    std::array<Channel*, MaxChannels> channels_{};
    int channelCount_ = 0;
    float gain_ = 1.0f;
    std::atomic<long long> longestCallback_{0};
};
