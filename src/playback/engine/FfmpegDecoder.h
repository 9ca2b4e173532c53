#pragma once
// Streams decoded with FFmpeg and converted with libswresample to stereo float at the output rate.

#include "Decoder.h"
#include "FileSignature.h"
#include "FfmpegFormats.h"
#include "PendingFrames.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

class FfmpegDecoder final : public Decoder {
public:
    // Opens `path` when it is a file of `family`; on failure returns null and sets `error` to a
    // modBass error code.
    static std::unique_ptr<FfmpegDecoder> Open(const std::string& path, OpenerFamily family, int outputRate,
                                               int& error);
    ~FfmpegDecoder() override;

    const SourceInfo& Info() const override { return info_; }
    int Read(float* stereo, int frames) override;
    bool Seek(std::int64_t sourceFrame) override;
    void Abort() override { aborted_ = true; }

private:
    using Clock = std::chrono::steady_clock;

    explicit FfmpegDecoder(int outputRate);
    int openFile(const std::string& path, OpenerFamily family);
    bool openContainer(const std::string& path, const std::string& named);
    bool takeFromHeaders(const FileSignature& signature);
    bool decodeNextFrame();
    bool convertFrame(const AVFrame* frame);
    bool prepareResampler(const AVFrame* frame);
    void flushResampler();
    // Moves converted frames [from, to) to pending_ as stereo.
    void appendConverted(int from, int to);
    static int InterruptRequested(void* self);

    const int outputRate_;
    SourceInfo info_;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    SwrContext* resampler_ = nullptr;
    int resamplerInRate_ = 0;
    int resamplerInFormat_ = -1;
    int resamplerInChannels_ = 0;
    int resamplerOutChannels_ = 0;
    int streamIndex_ = -1;
    bool inputEnded_ = false;
    bool decoderDrained_ = false;
    std::int64_t skipUntilFrame_ = -1;  // after a seek: source frames before this are dropped
    std::int64_t nextSourceFrame_ = 0;  // frame of the source expected next when pts is missing
    PendingFrames pending_;
    std::vector<float> converted_;      // scratch for the resampler's output
    std::atomic<bool> aborted_{false};
    Clock::time_point deadline_ = Clock::time_point::max();
};
