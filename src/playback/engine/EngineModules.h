#pragma once
// The engine's decoders, its tag reader and SDL's output are modules in the program's PlugIns
// folder, each loaded at the first file (or output) that needs it, so the window starts without
// the libraries of libmpg123, FFmpeg, libopenmpt, TagLib or SDL. A module that is missing, damaged
// or of another revision opens nothing: its files get ErrorNotAvailable and list without tags, and
// without SDL's module only the sound server's output is there.

#include "EngineModule.h"

#include <QString>

#include <memory>
#include <string>

namespace EngineModules {

// The file names of the modules inside the folder.
inline constexpr char Mpg123File[] = "libZarnoMpg123.so";
inline constexpr char FfmpegFile[] = "libZarnoFfmpeg.so";
inline constexpr char OpenmptFile[] = "libZarnoOpenmpt.so";
inline constexpr char TaglibFile[] = "libZarnoTaglib.so";
inline constexpr char SdlOutputFile[] = "libZarnoSdlOutput.so";

// The stream openers' decoder (libmpg123 for what begins as MPEG audio, FFmpeg for the rest), or
// null with `error` set.
std::unique_ptr<Decoder> OpenStream(const std::string& path, OpenerFamily family, int outputRate, int& error);
// The tracker-module decoder (libopenmpt), or null with `error` set.
std::unique_ptr<Decoder> OpenMusic(const std::string& path, int outputRate, int& error);
// Tag fields through TagLib; none when its module cannot be loaded.
TagFields ReadTags(const std::string& path);
// The output through SDL's audio driver (SDL_AUDIODRIVER picks it), with a short buffer: Hold and
// Drop do nothing, and a period the render has nothing ready for is silent. Null when its module or
// SDL's device cannot be opened.
std::unique_ptr<OutputDevice> OpenSdlOutput(int rate, OutputDevice::Render render);

// Where the modules are looked for: $ZARNO_PLUGINS_DIR when set (a test or a tool running the
// engine outside the program folder), otherwise the PlugIns folder beside the executable.
QString Folder();

}  // namespace EngineModules
