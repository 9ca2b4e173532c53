// The FFmpeg decoder as a module of the engine: the openers of MPEG audio, Ogg Vorbis, WAV, AIFF,
// FLAC, APE and WMA streams.

#include "EngineModule.h"
#include "FfmpegDecoder.h"

ZARNO_MODULE_EXPORT int ZarnoModuleRevision() { return EngineModule::Revision; }

ZARNO_MODULE_EXPORT Decoder* ZarnoOpenStream(const char* path, OpenerFamily family, int outputRate, int* error) {
    return FfmpegDecoder::Open(path, family, outputRate, *error).release();
}
