#pragma once
// Opens an audio file the way the player inspects one for its row and its information: the
// general decoder, then the FLAC, APE and WMA add-ons, then the tracker-module loader, each tried
// only while no earlier one has taken the file. The handle lives only as long as the inspection.

#include "modBass.h"

#include <QString>

namespace TrackStream {

// A decoding channel on `path`, or 0 when no opener takes the file (or it is missing).
modBass::DWORD Open(const QString& path);
// Frees a channel Open returned, stream or module; 0 does nothing.
void Free(modBass::DWORD handle);

}  // namespace TrackStream
