/*
 * Decides from the demuxer's name, and where needed the codec, whether a file belongs to an
 * opener's family and which modBass type it is reported as. An empty result is a refusal, which
 * the decoder turns into a file format error. The sample flags are worked out separately, from the
 * codec alone.
 */
#include "FfmpegFormats.h"

#include "modBass.h"

#include <cstring>

namespace {

bool Is(const char* demuxer, const char* name) { return std::strcmp(demuxer, name) == 0; }

std::optional<std::uint32_t> GeneralType(const char* demuxer, AVCodecID codec, std::uint32_t formatTag) {
    if (Is(demuxer, "mp3")) {
        switch (codec) {
        case AV_CODEC_ID_MP1: return modBass::CtypeMp1;
        case AV_CODEC_ID_MP2: return modBass::CtypeMp2;
        case AV_CODEC_ID_MP3: return modBass::CtypeMp3;
        default: return std::nullopt;
        }
    }
    if (Is(demuxer, "ogg") && codec == AV_CODEC_ID_VORBIS)
        return modBass::CtypeOgg;
    // Any codec inside a WAV file is accepted, and its format tag is added to the type: tag 1
    // gives CtypeWav + 1.
    if (Is(demuxer, "wav"))
        return modBass::CtypeWav + (formatTag & 0xFFFF);
    if (Is(demuxer, "aiff"))
        return modBass::CtypeAiff;
    return std::nullopt;
}

bool IsWma(AVCodecID codec) {
    return codec == AV_CODEC_ID_WMAV1 || codec == AV_CODEC_ID_WMAV2 || codec == AV_CODEC_ID_WMAPRO ||
           codec == AV_CODEC_ID_WMALOSSLESS || codec == AV_CODEC_ID_WMAVOICE;
}

}  // namespace

std::optional<std::uint32_t> AcceptedStreamType(OpenerFamily family, const char* demuxer, AVCodecID codec,
                                                std::uint32_t formatTag) {
    switch (family) {
    case OpenerFamily::General: return GeneralType(demuxer, codec, formatTag);
    // FLAC and APE go by the container alone, so FLAC inside Ogg is refused here, and GeneralType
    // refuses it too because it wants Vorbis.
    case OpenerFamily::Flac:
        return Is(demuxer, "flac") ? std::optional<std::uint32_t>(modBass::CtypeFlac) : std::nullopt;
    case OpenerFamily::Ape:
        return Is(demuxer, "ape") ? std::optional<std::uint32_t>(modBass::CtypeApe) : std::nullopt;
    case OpenerFamily::Wma:
        // ASF can carry other codecs as well, so the container's name is not enough.
        return Is(demuxer, "asf") && IsWma(codec) ? std::optional<std::uint32_t>(modBass::CtypeWma)
                                                  : std::nullopt;
    }
    return std::nullopt;
}

std::uint32_t SampleFlagsOf(AVCodecID codec) {
    switch (codec) {
    case AV_CODEC_ID_PCM_U8:
    case AV_CODEC_ID_PCM_S8: return modBass::Sample8Bits;
    case AV_CODEC_ID_PCM_F32LE:
    case AV_CODEC_ID_PCM_F32BE:
    case AV_CODEC_ID_PCM_F64LE:
    case AV_CODEC_ID_PCM_F64BE: return modBass::SampleFloat;
    // Other codecs, compressed ones included, get no flag even if they decode to float.
    default: return 0;
    }
}
