#pragma once
// MPEG audio (layers 1 to 3) decoded with libmpg123, the decoder made for it, and converted with
// libsoxr to stereo float at the output rate. A far smaller library than FFmpeg's whole chain for
// the commonest files a player meets.

#include "Decoder.h"
#include "PendingFrames.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>

struct mpg123_handle_struct;
struct soxr;

class Mpg123Decoder final : public Decoder {
public:
    // Opens `path` when it holds MPEG audio; on failure returns null and sets `error` to a modBass
    // error code.
    static std::unique_ptr<Mpg123Decoder> Open(const std::string& path, int outputRate, int& error);
    ~Mpg123Decoder() override;

    const SourceInfo& Info() const override { return info_; }
    int Read(float* stereo, int frames) override;
    bool Seek(std::int64_t sourceFrame) override;
    void Abort() override { aborted_ = true; }

private:
    explicit Mpg123Decoder(int outputRate);
    int openFile(const std::string& path);
    bool prepareResampler(long rate);
    // Decodes until pending_ holds frames; false at the end of the stream or on an error.
    bool decodeNextBlock();
    bool followNewRate();
    // Adds decoded stereo frames to pending_, at the output rate.
    void append(const float* stereo, std::size_t frames);
    void appendResampled(const float* stereo, std::size_t frames);

    const int outputRate_;
    SourceInfo info_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_{nullptr, &std::fclose};  // outlives handle_
    mpg123_handle_struct* handle_ = nullptr;
    long decodedRate_ = 0;       // the rate mpg123 decodes at now
    soxr* resampler_ = nullptr;  // null while that is the output rate
    bool ended_ = false;
    PendingFrames pending_;
    std::atomic<bool> aborted_{false};
};
