#pragma once
// A source of sound for one channel: it decodes a file and hands out stereo float frames already at
// the output rate. Only the channel's decoder thread calls read and seek after the opener is done.

#include "TagReader.h"

#include <cstdint>

struct SourceInfo {
    std::uint32_t rate = 0;           // the file's own sample rate
    std::uint32_t channels = 0;       // the file's own channel count
    std::uint32_t streamType = 0;     // modBass Ctype value
    std::uint32_t sampleFlags = 0;    // modBass Sample8Bits or SampleFloat for such PCM sources
    std::uint32_t bitsPerSample = 0;  // the source's resolution when known
    std::int64_t lengthFrames = 0;    // frames at `rate` the header announces
};

class Decoder {
public:
    virtual ~Decoder() = default;
    // What the file holds.
    virtual const SourceInfo& Info() const = 0;
    // Writes up to `frames` interleaved stereo frames at the output rate; 0 at the end or on error.
    virtual int Read(float* stereo, int frames) = 0;
    // Moves to `sourceFrame` (a frame at the file's own rate); false when the file cannot seek.
    virtual bool Seek(std::int64_t sourceFrame) = 0;
    // Makes a Read or Seek in progress return soon; callable from any thread.
    virtual void Abort() = 0;
    // Tag fields the format carries itself where the tag library does not read them (a module's
    // title), captured when the file was opened.
    virtual const TagFields& OwnTags() const {
        static const TagFields none;
        return none;
    }
};
