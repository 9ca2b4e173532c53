#pragma once
// The engine's decoders and its tag reader are modules in the program's PlugIns folder, each loaded
// at the first file that needs it, so the window starts without FFmpeg's, libopenmpt's or TagLib's
// libraries (nor libmpg123's until the first MP3). A module that is missing, damaged or of another revision opens nothing: its files get
// ErrorNotAvailable and list without tags.

#include "DecoderModule.h"

#include <QString>

#include <memory>
#include <string>

namespace DecoderModules {

// The file names of the modules inside the folder.
inline constexpr char Mpg123File[] = "libZarnoMpg123.so";
inline constexpr char FfmpegFile[] = "libZarnoFfmpeg.so";
inline constexpr char OpenmptFile[] = "libZarnoOpenmpt.so";
inline constexpr char TaglibFile[] = "libZarnoTaglib.so";

// The stream openers' decoder (libmpg123 for what begins as MPEG audio, FFmpeg for the rest), or
// null with `error` set.
std::unique_ptr<Decoder> OpenStream(const std::string& path, OpenerFamily family, int outputRate, int& error);
// The tracker-module decoder (libopenmpt), or null with `error` set.
std::unique_ptr<Decoder> OpenMusic(const std::string& path, int outputRate, int& error);
// Tag fields through TagLib; none when its module cannot be loaded.
TagFields ReadTags(const std::string& path);

// Where the modules are looked for: $ZARNO_PLUGINS_DIR when set (a test or a tool running the
// engine outside the program folder), otherwise the PlugIns folder beside the executable.
QString Folder();

}  // namespace DecoderModules
