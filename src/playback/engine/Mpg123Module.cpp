// The libmpg123 decoder as a module of the engine: the opener of MPEG audio files.

#include "EngineModule.h"
#include "Mpg123Decoder.h"
#include "modBass.h"

ZARNO_MODULE_EXPORT int ZarnoModuleRevision() { return EngineModule::Revision; }

ZARNO_MODULE_EXPORT Decoder* ZarnoOpenStream(const char* path, OpenerFamily family, int outputRate, int* error) {
    if (family != OpenerFamily::General) {
        *error = modBass::ErrorFileForm;
        return nullptr;
    }
    return Mpg123Decoder::Open(path, outputRate, *error).release();
}
