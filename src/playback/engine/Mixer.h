#pragma once
// The output device, stereo float at the rate given to Open, whose render function mixes every
// playing channel: the sound server's own output when one answers and SDL_AUDIODRIVER names no SDL
// driver, SDL's otherwise. The set of channels and the stream volume change only under Lock().
// After RestAfterSeconds in which no channel played, the device can rest: it is closed, so
// neither this process nor the sound server wakes for it until the next play opens it again.

#include "OutputDevice.h"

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

    // Holds the device's lock, which the device also holds around each render.
    class Guard {
    public:
        explicit Guard(OutputDevice* device) : device_(device) { if (device_) device_->Lock(); }
        ~Guard() { if (device_) device_->Unlock(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        OutputDevice* device_;
    };

    // A close still under way is left to the program's end.
    ~Mixer();

    // Opens and starts the default device at `rate` Hz, after a close still under way has ended;
    // false when no output opens.
    bool Open(int rate);
    // Stops mixing and closes the device on the closer thread, without waiting for it.
    void Close();
    // The output rate given to Open.
    int Rate() const { return rate_; }
    // The device's lock for as long as the guard lives; nothing while no device is open or it rests
    // (no render runs then).
    Guard Lock() const { return Guard(device_.get()); }

    // Called once on the device's thread when the device has played nothing for RestAfterSeconds,
    // with the device's generation; the owner answers with Rest on its own thread. Set before Open.
    void SetQuietHandler(std::function<void(unsigned)> quiet) { quiet_ = std::move(quiet); }
    // Closes the device of `generation` (on the closer thread) if it is still open and no channel
    // plays; a report about an earlier device is ignored.
    void Rest(unsigned generation);
    // Opens the device again after a rest (nothing to do otherwise); false when it does not open.
    bool Wake();
    bool Resting() const { return open_ && !device_; }

    // Adds a channel to the mix; false when MaxChannels are mixed already. Lock held.
    bool Attach(Channel* channel);
    // Takes a channel out of the mix. Lock held.
    void Detach(Channel* channel);
    // Linear gain of every stream, 0 to 1. Lock held.
    void SetStreamGain(float gain) { gain_ = gain; }
    // After a channel changed: what the device buffered is dropped when `dropBuffered` (a seek or
    // a stop of a sounding channel), and the device holds it while channels are paused and none
    // plays, so a pause is heard at once and what it held is heard on resuming. Lock held.
    void Settle(bool dropBuffered);
    // Frames between the newest mixed and what sounds now. Lock held.
    int HeardLagFrames() const { return device_ ? device_->LagFrames() : 0; }

    // Mixes `frames` stereo frames of all attached channels into `out` (overwritten).
    void MixInto(float* out, int frames);
    // The longest callback so far and the period of one device buffer.
    std::chrono::nanoseconds LongestCallback() const { return std::chrono::nanoseconds(longestCallback_.load()); }
    std::chrono::nanoseconds BufferPeriod() const;

private:
    // Device thread, lock held: mixes the next `frames` into `out`; 0 without mixing while a
    // playing channel's decoder catches up after its start or a seek.
    int render(float* out, int frames);

    // Waits for the closer thread of the last Close or Rest.
    void finishClose();
    // Opens a device at rate_ and starts it; false when none opens.
    bool openDevice();
    // Closes the current device on the closer thread.
    void closeDevice();
    // Whether an attached channel is playing. Callback or lock.
    bool anyChannelPlaying() const;
    // Callback: counts the frames in which nothing played and reports a long enough quiet once.
    void noteQuiet(int frames);

    std::unique_ptr<OutputDevice> device_;
    bool open_ = false;   // between Open and Close, resting or not
    std::thread closer_;  // closes the last device
    std::function<void(unsigned)> quiet_;
    unsigned generation_ = 0;      // counts the devices opened, so a late report finds its own
    int quietFrames_ = 0;          // callback or lock: frames since a channel last played
    bool quietReported_ = false;  // callback or lock; also set by Close to stop the reports
    bool closing_ = false;         // lock: a closing device's last renders mix nothing
    int rate_ = 0;
    int periodFrames_ = 0;
    std::array<Channel*, MaxChannels> channels_{};
    int channelCount_ = 0;
    float gain_ = 1.0f;
    std::atomic<long long> longestCallback_{0};
};
