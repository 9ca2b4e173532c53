#pragma once
// What the engine and its modules (decoders, the tag reader, SDL's output) agree on. Each module
// in the program's PlugIns folder exports ZarnoModuleRevision and one opener, by the names below,
// with C linkage; the engine uses a module only when its revision is this one, so a module left
// over from another build is never called with objects of another layout.

#include "Decoder.h"
#include "OutputDevice.h"
#include "TagReader.h"

enum class OpenerFamily {
    General,  // MPEG layers 1-3, Ogg Vorbis, WAV, AIFF
    Flac,
    Ape,
    Wma,
};

// Marks a module's exports; everything else in a module stays hidden.
#define ZARNO_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

namespace EngineModule {

constexpr int Revision = 2;

// "ZarnoModuleRevision": the revision the module was built for.
using RevisionFunction = int (*)();
// "ZarnoOpenStream": a decoder for `path` when it is a file of `family`, or null with `error` set to
// a modBass error code. The caller owns the decoder.
using OpenStreamFunction = Decoder* (*)(const char* path, OpenerFamily family, int outputRate, int* error);
// "ZarnoOpenMusic": the same for tracker modules.
using OpenMusicFunction = Decoder* (*)(const char* path, int outputRate, int* error);
// "ZarnoReadTags": the tag fields of `path` into `fields`; none when the file has no readable tag.
using ReadTagsFunction = void (*)(const char* path, TagFields* fields);
// "ZarnoOpenOutput": an output at `rate` that calls `render` (moved from), or null. The caller owns
// the output.
using OpenOutputFunction = OutputDevice* (*)(int rate, OutputDevice::Render* render);

}  // namespace EngineModule
