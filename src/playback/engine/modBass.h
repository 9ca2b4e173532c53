#pragma once
// The audio engine: the operations the player calls to open, play and inspect audio files, under
// the names, arguments, handle values, flags and error codes of the audio library it was designed
// around.
//
// Threading. Every operation here is called from the user-interface thread only; the engine never
// calls back into the program. Behind the interface run two kinds of threads. Each channel owns one
// decoder thread that reads its file ahead into the channel's ring of sample blocks; it is the only
// thread that touches the file after the channel has been opened. SDL's device thread runs the mix
// callback, which takes blocks out of the rings of the playing channels, applies the effects, the
// pan and the stream volume, and never opens files, allocates or waits for a lock. The rings are
// single-producer single-consumer and lock-free. A seek or stop raises the channel's generation
// number; the decoder thread stamps every block with the generation it was decoded for, and the
// callback drops blocks of an older generation, so no stale sound is heard after a seek. Changes the
// user-interface thread makes to what the callback reads (play state, pan, effects, the set of
// playing channels) are made while it holds SDL's device lock, which SDL also holds around every
// callback, so the callback always sees a whole change and the user-interface thread waits at most
// one callback. A seek also takes the channel's wake mutex for a moment, to wake its decoder
// thread; that mutex is the only lock the decoder thread takes, and the callback takes none, so
// the one lock order is the device lock before the wake mutex. Freeing a channel first takes it
// out of the mix under the device lock, then stops and joins its decoder thread outside it.
// Closing the device (Free) hands SDL's close to a closer thread of its own: a sound server may
// keep SDL's device thread waiting for its next request for up to a second or two, and neither
// the window's close nor the program's end waits for that. Nothing is mixed from the moment Free
// takes the channels out; the next Init joins the closer before it opens the device again.

#include <cstdint>

namespace modBass {

using DWORD = std::uint32_t;
using QWORD = std::uint64_t;
using HSTREAM = DWORD;  // a stream channel; 0 is failure
using HMUSIC = DWORD;   // a tracker-module channel; 0 is failure
using HFX = DWORD;      // an effect on a channel; 0 is failure

// Error codes reported by ErrorGetCode.
enum Error : int {
    ErrorOk = 0,             // the last operation succeeded
    ErrorMemory = 1,         // out of memory
    ErrorFileOpen = 2,       // the file could not be opened
    ErrorDriver = 3,         // no usable audio output driver
    ErrorHandle = 5,         // not a valid handle of the kind asked for
    ErrorFormat = 6,         // unsupported sample format
    ErrorPosition = 7,       // the position is beyond the length
    ErrorInit = 8,           // Init has not succeeded yet
    ErrorStart = 9,          // the output device could not be started again
    ErrorAlready = 14,       // already initialised
    ErrorNoChannel = 18,     // no free channel or effect slot
    ErrorIllegalType = 19,   // unknown option, attribute or effect type
    ErrorIllegalParam = 20,  // a parameter is out of range
    ErrorNoPlay = 24,        // the channel is not playing
    ErrorNotAvailable = 37,  // the requested data or mode is not offered
    ErrorFileForm = 41,      // the file is not of the opener's format
    ErrorCodec = 44,         // the file's codec is not supported
};

// Flags of the create calls, ChannelGetInfo and ChannelGetData.
constexpr DWORD Sample8Bits = 0x1;           // ChannelGetInfo: the source is 8-bit PCM
constexpr DWORD SampleLoop = 0x4;            // create: wrap to the start at the end
constexpr DWORD SampleFloat = 0x100;         // ChannelGetInfo: the source is floating-point PCM
constexpr DWORD MusicRamp = 0x200;           // MusicLoad: ramp volume changes (always done here)
constexpr DWORD UnicodePath = 0x80000000;    // create: the path is UTF-16 text, else 8-bit UTF-8
constexpr DWORD DataFft4096 = 0x80000004;    // ChannelGetData: 2048 FFT magnitudes

// Activity states of ChannelIsActive.
constexpr DWORD ActiveStopped = 0;
constexpr DWORD ActivePlaying = 1;
constexpr DWORD ActiveStalled = 2;  // playing, but the decoder has not kept up
constexpr DWORD ActivePaused = 3;

// SetConfig options, channel attributes, position modes and effect types.
constexpr DWORD ConfigStreamVolume = 5;   // global stream volume, 0 to 10000
constexpr DWORD AttribFreq = 1;           // the source's sample rate
constexpr DWORD AttribVolume = 2;         // the channel's own volume, 0 to 1
constexpr DWORD AttribPan = 3;            // balance, -1 left only to +1 right only
constexpr DWORD PosByte = 0;              // positions in bytes
constexpr DWORD FxParamEq = 7;            // peaking equalizer band

// Stream types reported in ChannelInfo::ctype.
constexpr DWORD CtypeOgg = 0x10002;
constexpr DWORD CtypeMp1 = 0x10003;
constexpr DWORD CtypeMp2 = 0x10004;
constexpr DWORD CtypeMp3 = 0x10005;
constexpr DWORD CtypeAiff = 0x10006;
constexpr DWORD CtypeWma = 0x10300;
constexpr DWORD CtypeApe = 0x10700;
constexpr DWORD CtypeFlac = 0x10900;
constexpr DWORD CtypeMusicMod = 0x20000;
constexpr DWORD CtypeMusicMtm = 0x20001;
constexpr DWORD CtypeMusicS3m = 0x20002;
constexpr DWORD CtypeMusicXm = 0x20003;
constexpr DWORD CtypeMusicIt = 0x20004;
constexpr DWORD CtypeMusicMo3 = 0x00100;  // added to the type of the module inside
constexpr DWORD CtypeWav = 0x40000;       // added to the WAV format tag (1 PCM, 3 float, ...)

// What ChannelGetInfo reports about a channel's source.
struct ChannelInfo {
    DWORD freq = 0;     // sample rate of the source
    DWORD chans = 0;    // channel count of the source
    DWORD flags = 0;    // Sample8Bits or SampleFloat for such PCM sources, plus SampleLoop
    DWORD ctype = 0;    // stream type, one of the Ctype values
    DWORD origres = 0;  // bits per sample of the source when known, else 0
};

// Parameters of a FxParamEq effect.
struct ParamEq {
    float fCenter = 1000.0f;   // centre frequency in Hz, below half the output rate
    float fBandwidth = 12.0f;  // bandwidth in semitones, 1 to 36
    float fGain = 0.0f;        // gain at the centre in dB, -15 to +15
};

// Packed version: high 16 bits 0x0204 (generation 2.4).
DWORD GetVersion();
// Opens the output device (-1 default) at `freq` Hz, stereo float; true on success.
bool Init(int device, DWORD freq, DWORD flags, void* window, const void* clsid);
// The error code of the last operation (one of Error).
int ErrorGetCode();
// Frees every channel and closes the device; true when Init had succeeded.
bool Free();
// Sets a global option (ConfigStreamVolume); returns the value set, or -1 (as DWORD) on failure.
DWORD SetConfig(DWORD option, DWORD value);

// General opener: MPEG layers 1-3, Ogg Vorbis, WAV and AIFF files; 0 for any other format.
HSTREAM StreamCreateFile(bool mem, const void* file, QWORD offset, QWORD length, DWORD flags);
// FLAC opener; 0 for any other format.
HSTREAM FLAC_StreamCreateFile(bool mem, const void* file, QWORD offset, QWORD length, DWORD flags);
// Monkey's Audio opener; 0 for any other format.
HSTREAM APE_StreamCreateFile(bool mem, const void* file, QWORD offset, QWORD length, DWORD flags);
// Windows Media Audio opener; 0 for any other format.
HSTREAM WMA_StreamCreateFile(bool mem, const void* file, QWORD offset, QWORD length, DWORD flags);
// Tracker-module opener (mod, xm, s3m, it, mtm, umx, mo3); `freq` 0 means the output rate.
HMUSIC MusicLoad(bool mem, const void* file, QWORD offset, DWORD length, DWORD flags, DWORD freq);
// Frees a stream; a module handle, a stale handle or 0 does nothing and returns false.
bool StreamFree(HSTREAM handle);
// Frees a module; a stream handle, a stale handle or 0 does nothing and returns false.
bool MusicFree(HMUSIC handle);

// Starts or resumes playing; with `restart` from the start.
bool ChannelPlay(DWORD handle, bool restart);
// Pauses; ChannelPlay resumes at the same sample.
bool ChannelPause(DWORD handle);
// Stops; the position stays, ChannelPlay goes on from it.
bool ChannelStop(DWORD handle);
// ActiveStopped, ActivePlaying, ActiveStalled or ActivePaused; stopped for an invalid handle.
DWORD ChannelIsActive(DWORD handle);
// Length in bytes of 16-bit PCM at the source's rate and channel count; -1 for an invalid handle.
QWORD ChannelGetLength(DWORD handle, DWORD mode);
// The position being heard, in the same bytes; -1 for an invalid handle.
QWORD ChannelGetPosition(DWORD handle, DWORD mode);
// Converts a byte position to seconds; -1 for an invalid handle.
double ChannelBytes2Seconds(DWORD handle, QWORD position);
// Converts seconds to a byte position (whole frames); -1 for an invalid handle.
QWORD ChannelSeconds2Bytes(DWORD handle, double seconds);
// Seeks to a byte position within the length.
bool ChannelSetPosition(DWORD handle, QWORD position, DWORD mode);
// Sets AttribPan (-1 to +1) or AttribVolume (0 to 1).
bool ChannelSetAttribute(DWORD handle, DWORD attribute, float value);
// Reads AttribFreq, AttribPan or AttribVolume into `value`.
bool ChannelGetAttribute(DWORD handle, DWORD attribute, float* value);
// Fills `info` with the source's rate, channel count, sample flags and stream type.
bool ChannelGetInfo(DWORD handle, ChannelInfo* info);
// Adds an effect of `type` (FxParamEq) to a channel; `priority` is accepted and ignored.
HFX ChannelSetFX(DWORD handle, DWORD type, int priority);
// Sets an effect's parameters from a ParamEq record.
bool FXSetParameters(HFX handle, const void* parameters);
// Reads an effect's parameters into a ParamEq record.
bool FXGetParameters(HFX handle, void* parameters);
// With DataFft4096: 2048 magnitudes of the last 4096 samples heard; returns bytes written or -1.
DWORD ChannelGetData(DWORD handle, void* buffer, DWORD length);

// The channel's file tags with each field code of `format` ("%TITL", "%ARTI", "%ALBM", "%GNRE",
// "%YEAR", "%CMNT", "%TRCK", "%COMP", "%SUBT", "%DISC") replaced by its value, as UTF-8; empty for a
// missing field or an invalid handle. The text stays valid until the next call.
const char* TagsRead(DWORD handle, const char* format);

}  // namespace modBass
