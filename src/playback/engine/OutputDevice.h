#pragma once
// A sound output the mixer renders into: stereo float at a fixed rate, pulled by the output's own
// thread through the render function, which runs with the output's lock held. Destroying the
// output stops it and closes it, waiting for its thread.

#include <functional>
#include <memory>

class OutputDevice {
public:
    // Fills `frames` interleaved stereo frames at `out` and returns `frames`, or returns 0 without
    // filling when what is to be played is not ready yet (a decoder catching up after a seek).
    // Output thread, lock held.
    using Render = std::function<int(float* out, int frames)>;

    virtual ~OutputDevice() = default;

    // Excludes the render function while held. Not from the render function itself.
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    // The frames one render call usually asks for.
    virtual int PeriodFrames() const = 0;
    // Frames rendered but not yet sounding: how far what the render function last wrote is ahead
    // of the speakers. Lock held.
    virtual int LagFrames() = 0;
    // Stops asking for frames while `held`, keeping what it has buffered for when it goes on. Lock
    // held.
    virtual void Hold(bool held) = 0;
    // Discards what it has buffered and not sounded yet. Lock held.
    virtual void Drop() = 0;
};

// The output through PulseAudio's own protocol, with a buffer long enough to let the sound server
// sleep between writes: Hold and Drop make a pause or a seek heard at once all the same, and it
// writes nothing while the render has nothing ready, so a seek's first frames are not queued behind
// a buffer of silence. Null when no sound server answers.
std::unique_ptr<OutputDevice> OpenPulseOutput(int rate, OutputDevice::Render render);
