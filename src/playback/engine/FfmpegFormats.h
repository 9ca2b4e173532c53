#pragma once
// Which FFmpeg-read files each stream opener accepts, and the stream type it reports for them. The
// openers are tried in a fixed order by the program, so each must turn down the others' formats.

#include "EngineModule.h"

#include <cstdint>
#include <optional>

extern "C" {
#include <libavcodec/codec_id.h>
}

// The stream type for a file of demuxer `demuxer` with codec `codec` (and WAV format tag
// `formatTag`), when `family` accepts it; nothing otherwise.
std::optional<std::uint32_t> AcceptedStreamType(OpenerFamily family, const char* demuxer, AVCodecID codec,
                                                std::uint32_t formatTag);

// modBass sample flags for a source coded as `codec` (8-bit or floating-point PCM).
std::uint32_t SampleFlagsOf(AVCodecID codec);
