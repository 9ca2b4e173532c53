#pragma once
// Opens an audio file through the player's fixed chain of openers: the general decoder, then the
// FLAC, APE and WMA add-ons, then the tracker-module loader, each tried only while no earlier one
// has taken the file. Rows and the information panel open a file to inspect it; playback opens it
// with its own flags.

#include "modBass.h"

#include <QString>

namespace TrackStream {

// Flags given to each kind of opener (the path flag is always added).
struct OpenFlags {
    modBass::DWORD general = 0;
    modBass::DWORD addOns = 0;  // the FLAC, APE and WMA openers
    modBass::DWORD module = 0;
};

// A decoding channel on `path`, or 0 when no opener takes the file (or it is missing).
modBass::DWORD Open(const QString& path, const OpenFlags& flags = {});
// Frees a channel Open returned, stream or module; 0 does nothing.
void Free(modBass::DWORD handle);
// Stops and frees the channel `handle` and sets it to 0: nothing is loaded afterwards.
void Release(modBass::DWORD& handle);

}  // namespace TrackStream
