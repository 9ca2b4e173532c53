// libFuzzer entry for the album art frame walk; built only with -DZARNO_FUZZ=ON and clang.
#include "AlbumArtFuzz.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView input(data, qsizetype(size));
    const AlbumArtFuzz::Outcome outcome = AlbumArtFuzz::Run(input);
    // A picture can never hold more bytes than the input it came from.
    if (outcome.largestPicture > qsizetype(size)) std::abort();
    return 0;
}
