// The tracker-module decoder as a module of the engine: libopenmpt's mod, xm, s3m, it, mtm, umx
// and mo3.

#include "EngineModule.h"
#include "ModuleDecoder.h"

ZARNO_MODULE_EXPORT int ZarnoModuleRevision() { return EngineModule::Revision; }

ZARNO_MODULE_EXPORT Decoder* ZarnoOpenMusic(const char* path, int outputRate, int* error) {
    return ModuleDecoder::Open(path, outputRate, *error).release();
}
