#include "TrackStream.h"

namespace TrackStream {

modBass::DWORD Open(const QString& path, const OpenFlags& flags) {
    using namespace modBass;
    const void* file = path.utf16();
    HSTREAM handle = StreamCreateFile(false, file, 0, 0, flags.general | UnicodePath);
    if (handle == 0)
        handle = FLAC_StreamCreateFile(false, file, 0, 0, flags.addOns | UnicodePath);
    if (handle == 0)
        handle = APE_StreamCreateFile(false, file, 0, 0, flags.addOns | UnicodePath);
    if (handle == 0)
        handle = WMA_StreamCreateFile(false, file, 0, 0, flags.addOns | UnicodePath);
    // Tracker modules have titles and lengths too; without this loader they would list as
    // untitled files of length -1.
    if (handle == 0)
        handle = MusicLoad(false, file, 0, 0, flags.module | UnicodePath, 0);
    return handle;
}

void Free(modBass::DWORD handle) {
    if (!modBass::StreamFree(handle))
        modBass::MusicFree(handle);
}

void Release(modBass::DWORD& handle) {
    modBass::ChannelStop(handle);
    Free(handle);
    handle = 0;
}

}  // namespace TrackStream
