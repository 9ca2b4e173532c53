// The output through PulseAudio's own protocol (also spoken by PipeWire's server for it).

#include "OutputDevice.h"

#include <pulse/pulseaudio.h>
#include <pulse/rtclock.h>

#include <algorithm>

namespace {

// What the sound server keeps buffered for us. It writes to the device and wakes us about once
// per quarter of this, so a long buffer lets both sleep; corking and flushing the stream keep a
// pause and a seek prompt whatever its length. Volume and equalizer changes are heard after it.
constexpr pa_usec_t BufferMicroseconds = 250'000;
constexpr char ApplicationName[] = "Zarno";
// How soon to look again when the render had nothing ready.
constexpr pa_usec_t RetryMicroseconds = 5'000;

class PulseOutput final : public OutputDevice {
public:
    PulseOutput(int rate, Render render) : rate_(rate), render_(std::move(render)) {}

    ~PulseOutput() override {
        if (loop_ == nullptr)
            return;
        pa_threaded_mainloop_lock(loop_);
        if (retry_ != nullptr)
            pa_threaded_mainloop_get_api(loop_)->time_free(retry_);
        if (stream_ != nullptr) {
            pa_stream_disconnect(stream_);
            pa_stream_unref(stream_);
        }
        if (context_ != nullptr) {
            pa_context_disconnect(context_);
            pa_context_unref(context_);
        }
        pa_threaded_mainloop_unlock(loop_);
        pa_threaded_mainloop_stop(loop_);
        pa_threaded_mainloop_free(loop_);
    }

    bool Open() {
        loop_ = pa_threaded_mainloop_new();
        if (loop_ == nullptr || pa_threaded_mainloop_start(loop_) < 0)
            return false;
        pa_threaded_mainloop_lock(loop_);
        const bool opened = connect() && createStream();
        pa_threaded_mainloop_unlock(loop_);
        return opened;
    }

    void Lock() override { pa_threaded_mainloop_lock(loop_); }
    void Unlock() override { pa_threaded_mainloop_unlock(loop_); }
    int PeriodFrames() const override { return periodFrames_; }

    int LagFrames() override {
        pa_usec_t latency = 0;
        int negative = 0;
        if (pa_stream_get_latency(stream_, &latency, &negative) < 0)
            return bufferFrames_;  // no timing from the server yet: assume a full buffer
        return negative ? 0 : static_cast<int>(std::min<pa_usec_t>(latency * rate_ / 1'000'000, 1 << 30));
    }

    void Hold(bool held) override {
        if (held == held_)
            return;
        held_ = held;
        finish(pa_stream_cork(stream_, held ? 1 : 0, nullptr, nullptr));
    }

    void Drop() override { finish(pa_stream_flush(stream_, nullptr, nullptr)); }

private:
    // Asynchronous operations are left to complete on their own.
    static void finish(pa_operation* operation) {
        if (operation != nullptr)
            pa_operation_unref(operation);
    }

    // Waits on the main loop (lock held) until `done` holds; false when `failed` comes first.
    template <typename Done, typename Failed>
    bool await(Done done, Failed failed) {
        while (!done()) {
            if (failed())
                return false;
            pa_threaded_mainloop_wait(loop_);
        }
        return true;
    }

    bool connect() {
        context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), ApplicationName);
        if (context_ == nullptr)
            return false;
        pa_context_set_state_callback(context_, &PulseOutput::Signal, this);
        // No server is started for us: without one running, SDL's drivers are the way out.
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return false;
        return await([&] { return pa_context_get_state(context_) == PA_CONTEXT_READY; },
                     [&] { return !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)); });
    }

    bool createStream() {
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(rate_), 2};
        stream_ = pa_stream_new(context_, ApplicationName, &spec, nullptr);
        if (stream_ == nullptr)
            return false;
        pa_stream_set_state_callback(stream_, &PulseOutput::Signal, this);
        pa_stream_set_write_callback(stream_, &PulseOutput::Write, this);
        pa_buffer_attr attributes{};
        attributes.maxlength = static_cast<std::uint32_t>(-1);
        attributes.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(BufferMicroseconds, &spec));
        attributes.prebuf = static_cast<std::uint32_t>(-1);
        attributes.minreq = static_cast<std::uint32_t>(-1);
        attributes.fragsize = static_cast<std::uint32_t>(-1);
        const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING |
                                                          PA_STREAM_AUTO_TIMING_UPDATE);
        if (pa_stream_connect_playback(stream_, nullptr, &attributes, flags, nullptr, nullptr) < 0)
            return false;
        if (!await([&] { return pa_stream_get_state(stream_) == PA_STREAM_READY; },
                   [&] { return !PA_STREAM_IS_GOOD(pa_stream_get_state(stream_)); }))
            return false;
        const pa_buffer_attr* granted = pa_stream_get_buffer_attr(stream_);
        bufferFrames_ = static_cast<int>(granted->tlength / pa_frame_size(&spec));
        periodFrames_ = static_cast<int>(granted->minreq / pa_frame_size(&spec));
        return true;
    }

    template <typename Object>
    static void Signal(Object*, void* self) {
        pa_threaded_mainloop_signal(static_cast<PulseOutput*>(self)->loop_, 0);
    }

    // Main loop thread, lock held: the server has room for `bytes`.
    static void Write(pa_stream* stream, std::size_t bytes, void* self) {
        auto* output = static_cast<PulseOutput*>(self);
        while (bytes > 0) {
            void* data = nullptr;
            std::size_t size = bytes;
            if (pa_stream_begin_write(stream, &data, &size) < 0 || data == nullptr)
                return;
            const int frames = static_cast<int>(size / (2 * sizeof(float)));
            if (frames == 0) {
                pa_stream_cancel_write(stream);
                return;
            }
            if (output->render_(static_cast<float*>(data), frames) == 0) {
                pa_stream_cancel_write(stream);
                output->retrySoon();
                return;
            }
            pa_stream_write(stream, data, frames * 2 * sizeof(float), nullptr, 0, PA_SEEK_RELATIVE);
            bytes -= std::min(bytes, frames * 2 * sizeof(float));
        }
    }

    // Lock held: writes again shortly. The server asks for data only as its buffer drains, and
    // after a seek it has drained already.
    void retrySoon() {
        if (retry_ == nullptr)
            retry_ = pa_context_rttime_new(context_, pa_rtclock_now() + RetryMicroseconds, &PulseOutput::Retry, this);
    }

    static void Retry(pa_mainloop_api* api, pa_time_event* event, const struct timeval*, void* self) {
        auto* output = static_cast<PulseOutput*>(self);
        api->time_free(event);
        output->retry_ = nullptr;
        if (const std::size_t writable = pa_stream_writable_size(output->stream_); writable != static_cast<std::size_t>(-1))
            Write(output->stream_, writable, output);
    }

    const int rate_;
    Render render_;
    pa_time_event* retry_ = nullptr;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    int bufferFrames_ = 0;
    int periodFrames_ = 0;
    bool held_ = false;
};

}  // namespace

std::unique_ptr<OutputDevice> OpenPulseOutput(int rate, OutputDevice::Render render) {
    auto output = std::make_unique<PulseOutput>(rate, std::move(render));
    return output->Open() ? std::move(output) : nullptr;
}
