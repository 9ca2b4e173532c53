// The output through SDL's audio driver, as a module of the engine: SDL and the libraries it
// brings (ALSA, Wayland, X extensions) load only when this output is chosen.

#include "EngineModule.h"
#include "OutputDevice.h"

#include <SDL.h>

#include <algorithm>

namespace {

// About 23 ms at 44100 Hz: SDL gives no way to discard what the sound server holds, so a pause or
// a seek is heard only after what is buffered; this keeps that short.
constexpr Uint16 Period = 1024;

class SdlOutput final : public OutputDevice {
public:
    explicit SdlOutput(Render render) : render_(std::move(render)) {}

    ~SdlOutput() override {
        if (device_ != 0)
            SDL_CloseAudioDevice(device_);  // the device's thread plays out what it holds first
        if (initialised_)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open(int rate) {
        // SDL would turn SIGINT and SIGTERM into quit events nobody reads here; the program ends
        // on them itself.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        initialised_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!initialised_)
            return false;
        SDL_AudioSpec wanted{};
        wanted.freq = rate;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = 2;
        wanted.samples = Period;
        wanted.callback = &SdlOutput::Callback;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);  // SDL converts if the device differs
        if (device_ == 0)
            return false;
        periodFrames_ = obtained.samples;
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    void Lock() override { SDL_LockAudioDevice(device_); }
    void Unlock() override { SDL_UnlockAudioDevice(device_); }
    int PeriodFrames() const override { return periodFrames_; }
    // The newest period is still on its way to the speakers.
    int LagFrames() override { return periodFrames_; }
    void Hold(bool) override {}
    void Drop() override {}

private:
    static void Callback(void* self, Uint8* stream, int bytes) {
        auto* out = reinterpret_cast<float*>(stream);
        const int frames = bytes / static_cast<int>(2 * sizeof(float));
        const int rendered = static_cast<SdlOutput*>(self)->render_(out, frames);
        std::fill(out + rendered * 2, out + frames * 2, 0.0f);
    }

    Render render_;
    bool initialised_ = false;
    SDL_AudioDeviceID device_ = 0;
    int periodFrames_ = 0;
};

}  // namespace

ZARNO_MODULE_EXPORT int ZarnoModuleRevision() { return EngineModule::Revision; }

ZARNO_MODULE_EXPORT OutputDevice* ZarnoOpenOutput(int rate, OutputDevice::Render* render) {
    auto output = std::make_unique<SdlOutput>(std::move(*render));
    return output->Open(rate) ? output.release() : nullptr;
}
