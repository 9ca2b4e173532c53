/*
 * Implements a handle-based audio interface on one process-wide Engine. Init must succeed before
 * an opener accepts a path; the opener then builds a decoder, wraps it in a Channel, registers it
 * under a handle and attaches it to the mixer. Playback calls look the handle up, change the
 * channel under the device lock and let the mixer settle. Outcomes go through Fail and Succeed
 * into one shared last error, so ErrorGetCode has to be asked before another call replaces it.
 * Free takes down the channels first and the device after them.
 */
#include "modBass.h"

#include "EngineModules.h"
#include "Engine.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

// Constructed at the first call, once even if several threads arrive together, and kept until the
// program exits.
Engine& TheEngine() {
    static Engine engine;
    return engine;
}

namespace modBass {
namespace {

// The version the program checks for (2.4) and this engine's own revision below it.
constexpr DWORD Version = 0x02040000 | 0x0100;
// All bits set: the failure result of the length and position calls. Calls that take a position
// refuse it, so a failed result passed straight on is caught.
constexpr QWORD Invalid = static_cast<QWORD>(-1);
// Byte positions count 16-bit samples whatever the source's own depth: a stereo frame is 4 bytes,
// a mono frame 2. Lengths, positions and conversions agree only while they share this size.
constexpr DWORD PcmBytesPerSample = 2;

// Records the error and hands back the caller's failure value, whose type becomes the return type;
// hence the typed zeros such as DWORD{0} at the call sites.
template <typename Result>
Result Fail(int error, Result result) {
    TheEngine().lastError = error;
    return result;
}

template <typename Result>
Result Succeed(Result result) {
    TheEngine().lastError = ErrorOk;
    return result;
}

// Null for an unknown handle. The table keeps ownership, so the pointer must not be used after the
// channel is freed.
Channel* FindChannel(DWORD handle) { return TheEngine().channels.Find(handle); }

DWORD BytesPerFrame(const Channel& channel) { return channel.Info().channels * PcmBytesPerSample; }

// Both forms must end in a NUL. The result is in the file system's encoding, whichever form came
// in.
std::string PathOf(const void* file, DWORD flags) {
    const QString path = (flags & UnicodePath) ? QString::fromUtf16(static_cast<const char16_t*>(file))
                                               : QString::fromUtf8(static_cast<const char*>(file));
    return QFile::encodeName(path).toStdString();
}

// Checks common to every opener; the path to open, or empty with the error set.
std::string CheckOpenArguments(bool mem, const void* file, DWORD flags) {
    if (!TheEngine().initialised)
        return Fail(ErrorInit, std::string());
    if (mem || !file)
        return Fail(ErrorIllegalParam, std::string());  // the player only opens files by path
    std::string path = PathOf(file, flags);
    const QFileInfo info(QFile::decodeName(path.c_str()));
    // Directories are refused here along with missing and unreadable files, before a decoder is
    // tried.
    if (!info.isFile() || !info.isReadable())
        return Fail(ErrorFileOpen, std::string());
    return path;
}

DWORD AddChannel(std::unique_ptr<Decoder> decoder, std::string path, DWORD flags, ChannelKind kind) {
    Engine& engine = TheEngine();
    auto channel = std::make_unique<Channel>(std::move(decoder), std::move(path), (flags & SampleLoop) != 0,
                                             engine.mixer.Rate());
    // Ownership moves into the table on the next line, so the pointer needed for attaching is
    // taken now.
    Channel* mixed = channel.get();
    const DWORD handle = engine.channels.Add(std::move(channel), kind);
    if (handle == 0)
        return Fail(ErrorNoChannel, DWORD{0});
    const auto lock = engine.mixer.Lock();
    // The mixer can still refuse a registered channel; its handle is then withdrawn, so the table
    // holds no channel the mixer does not know.
    if (!engine.mixer.Attach(mixed)) {
        engine.channels.Take(handle, kind);
        return Fail(ErrorNoChannel, DWORD{0});
    }
    return Succeed(handle);
}

// A result of 0 leaves the reason in the last error, and the caller may try the same path with
// another family.
HSTREAM CreateStream(OpenerFamily family, bool mem, const void* file, DWORD flags) {
    std::string path = CheckOpenArguments(mem, file, flags);
    if (path.empty())
        return 0;
    int error = ErrorOk;
    auto decoder = EngineModules::OpenStream(path, family, TheEngine().mixer.Rate(), error);
    if (!decoder)
        return Fail(error, HSTREAM{0});
    return AddChannel(std::move(decoder), std::move(path), flags, ChannelKind::Stream);
}

// The kind must match as well as the handle: TrackStream::Free counts on StreamFree failing for a
// tracker module before it calls MusicFree.
bool FreeChannel(DWORD handle, ChannelKind kind) {
    Engine& engine = TheEngine();
    std::unique_ptr<Channel> channel = engine.channels.Take(handle, kind);
    if (!channel)
        return Fail(ErrorHandle, false);
    {
        // The channel has left the table, so lookups no longer find it; detaching under the lock
        // also takes it from the mixer before it is destroyed. A channel that was playing or
        // paused may have sound in the device's buffer, which Settle is told to drop.
        const auto lock = engine.mixer.Lock();
        engine.mixer.Detach(channel.get());
        engine.mixer.Settle(channel->State() != ActiveStopped);
    }
    channel.reset();  // joins the decoder thread outside the device lock
    return Succeed(true);
}

// What a change does to the sound the device has buffered but not sounded yet.
enum class Buffered {
    Keep,            // heard as it is (a pause keeps it for the resume)
    DropIfSounding,  // dropped when the channel was playing or paused: it comes from before a seek or stop
};

// Runs `change` on the channel of `handle` under the device lock, and settles the device after it.
template <typename Change>
bool ChangeChannel(DWORD handle, Buffered buffered, Change change) {
    Channel* channel = FindChannel(handle);
    if (!channel)
        return Fail(ErrorHandle, false);
    Mixer& mixer = TheEngine().mixer;
    const auto lock = mixer.Lock();
    // Read before the change runs: after a Stop the state would be stopped, and the old sound
    // would be kept in the buffer.
    const bool sounding = channel->State() != ActiveStopped;
    change(*channel);
    mixer.Settle(buffered == Buffered::DropIfSounding && sounding);
    return Succeed(true);
}

// From the device's thread: the device rests on the user-interface thread, where the engine's
// operations run. Without an event loop (a tool using the engine alone) it never rests.
void RestWhenQuiet(unsigned generation) {
    // The device's thread only posts the request and goes on. The generation travels by value,
    // since the lambda runs later, from the application's event loop.
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, [generation] { TheEngine().mixer.Rest(generation); },
                                  Qt::QueuedConnection);
}

}  // namespace

DWORD GetVersion() { return Version; }

bool Init(int /*device*/, DWORD freq, DWORD /*flags*/, void* /*window*/, const void* /*clsid*/) {
    Engine& engine = TheEngine();
    if (engine.initialised)
        return Fail(ErrorAlready, false);
    // Both ends are allowed: 8000 and 192000 pass, 7999 does not.
    if (freq < 8000 || freq > 192000)
        return Fail(ErrorIllegalParam, false);
    // Set before the device opens, so the handler is in place by the time the device's thread
    // runs.
    engine.mixer.SetQuietHandler(RestWhenQuiet);
    if (!engine.mixer.Open(static_cast<int>(freq)))
        return Fail(ErrorDriver, false);
    engine.mixer.SetStreamGain(1.0f);
    // Set last: after a failed open the engine still counts as uninitialised and Init can be
    // called again.
    engine.initialised = true;
    return Succeed(true);
}

int ErrorGetCode() { return TheEngine().lastError; }

bool Free() {
    Engine& engine = TheEngine();
    if (!engine.initialised)
        return Fail(ErrorInit, false);
    // The channels are moved out and detached together under one lock, then destroyed after it is
    // released, because destroying one joins its decoder thread. The mixer closes only when none
    // are left.
    auto channels = engine.channels.TakeAll();
    {
        const auto lock = engine.mixer.Lock();
        for (const auto& channel : channels)
            engine.mixer.Detach(channel.get());
    }
    channels.clear();
    engine.mixer.Close();
    engine.analyser.reset();
    engine.initialised = false;
    return Succeed(true);
}

DWORD SetConfig(DWORD option, DWORD value) {
    Engine& engine = TheEngine();
    if (option != ConfigStreamVolume)
        return Fail(ErrorIllegalType, static_cast<DWORD>(-1));
    if (value > 10000)
        return Fail(ErrorIllegalParam, static_cast<DWORD>(-1));
    const auto lock = engine.mixer.Lock();
    // Maps 0 to 10000 onto a gain of 0 to 1, so 2500 gives 0.25.
    engine.mixer.SetStreamGain(value / 10000.0f);
    return Succeed(value);
}

// The two unnamed arguments are ignored and the whole file is opened. Of the flags, only
// UnicodePath and SampleLoop have an effect here, as in the other stream openers.
HSTREAM StreamCreateFile(bool mem, const void* file, QWORD, QWORD, DWORD flags) {
    return CreateStream(OpenerFamily::General, mem, file, flags);
}

HSTREAM FLAC_StreamCreateFile(bool mem, const void* file, QWORD, QWORD, DWORD flags) {
    return CreateStream(OpenerFamily::Flac, mem, file, flags);
}

HSTREAM APE_StreamCreateFile(bool mem, const void* file, QWORD, QWORD, DWORD flags) {
    return CreateStream(OpenerFamily::Ape, mem, file, flags);
}

HSTREAM WMA_StreamCreateFile(bool mem, const void* file, QWORD, QWORD, DWORD flags) {
    return CreateStream(OpenerFamily::Wma, mem, file, flags);
}

// The decoder is opened for the mixer's rate; the requested `freq` is ignored.
HMUSIC MusicLoad(bool mem, const void* file, QWORD, DWORD, DWORD flags, DWORD /*freq*/) {
    std::string path = CheckOpenArguments(mem, file, flags);
    if (path.empty())
        return 0;
    int error = ErrorOk;
    auto decoder = EngineModules::OpenMusic(path, TheEngine().mixer.Rate(), error);
    if (!decoder)
        return Fail(error, HMUSIC{0});
    return AddChannel(std::move(decoder), std::move(path), flags, ChannelKind::Music);
}

bool StreamFree(HSTREAM handle) { return FreeChannel(handle, ChannelKind::Stream); }

bool MusicFree(HMUSIC handle) { return FreeChannel(handle, ChannelKind::Music); }

bool ChannelPlay(DWORD handle, bool restart) {
    // The device may be resting, so it is woken before ChangeChannel takes the lock. An unknown
    // handle skips this and gets its error from ChangeChannel.
    if (FindChannel(handle) && !TheEngine().mixer.Wake())
        return Fail(ErrorStart, false);
    // A restart makes the buffered sound stale, while a resume has to continue with exactly what
    // is still buffered.
    return ChangeChannel(handle, restart ? Buffered::DropIfSounding : Buffered::Keep,
                         [restart](Channel& channel) { channel.Play(restart); });
}

bool ChannelPause(DWORD handle) {
    Channel* channel = FindChannel(handle);
    if (!channel)
        return Fail(ErrorHandle, false);
    // Only a stopped channel is refused; pausing a paused one goes through.
    if (channel->State() == ActiveStopped)
        return Fail(ErrorNoPlay, false);
    return ChangeChannel(handle, Buffered::Keep, [](Channel& playing) { playing.Pause(); });
}

bool ChannelStop(DWORD handle) {
    return ChangeChannel(handle, Buffered::DropIfSounding, [](Channel& channel) { channel.Stop(); });
}

DWORD ChannelIsActive(DWORD handle) {
    const Channel* channel = FindChannel(handle);
    // The failure value is also a valid answer, so only ErrorGetCode tells an unknown handle from
    // a stopped channel.
    if (!channel)
        return Fail(ErrorHandle, ActiveStopped);
    return Succeed(channel->State());
}

QWORD ChannelGetLength(DWORD handle, DWORD mode) {
    const Channel* channel = FindChannel(handle);
    if (!channel)
        return Fail(ErrorHandle, Invalid);
    if (mode != PosByte)
        return Fail(ErrorNotAvailable, Invalid);
    // This is the decoded size, not the file's: 441000 stereo frames give 1764000.
    return Succeed(static_cast<QWORD>(channel->LengthFrames()) * BytesPerFrame(*channel));
}

QWORD ChannelGetPosition(DWORD handle, DWORD mode) {
    const Channel* channel = FindChannel(handle);
    if (!channel)
        return Fail(ErrorHandle, Invalid);
    if (mode != PosByte)
        return Fail(ErrorNotAvailable, Invalid);
    Mixer& mixer = TheEngine().mixer;
    // The lag and the channel's position must belong to the same moment; without the lock, the
    // device's thread could render between the two reads.
    const auto lock = mixer.Lock();
    return Succeed(static_cast<QWORD>(channel->HeardFrames(mixer.HeardLagFrames())) * BytesPerFrame(*channel));
}

double ChannelBytes2Seconds(DWORD handle, QWORD position) {
    const Channel* channel = FindChannel(handle);
    if (!channel)
        return Fail(ErrorHandle, -1.0);
    if (position == Invalid)
        return Fail(ErrorIllegalParam, -1.0);
    // The integer division comes first and drops a partial frame: byte 176403 of a stereo channel
    // at 44100 Hz is frame 44100, exactly 1.0 second.
    return Succeed(static_cast<double>(position / BytesPerFrame(*channel)) / channel->Info().rate);
}

QWORD ChannelSeconds2Bytes(DWORD handle, double seconds) {
    const Channel* channel = FindChannel(handle);
    if (!channel)
        return Fail(ErrorHandle, Invalid);
    // Written as a negation so that NaN is refused along with negative values.
    if (!(seconds >= 0.0))
        return Fail(ErrorIllegalParam, Invalid);
    // Rounded down to a whole frame, so the result never points between two channels' samples:
    // 0.00003 s at 44100 Hz is 1.323 frames, hence frame 1, byte 4 in stereo.
    const auto frames = static_cast<QWORD>(std::floor(seconds * channel->Info().rate));
    return Succeed(frames * BytesPerFrame(*channel));
}

bool ChannelSetPosition(DWORD handle, QWORD position, DWORD mode) {
    const Channel* channel = FindChannel(handle);
    if (!channel)
        return Fail(ErrorHandle, false);
    if (mode != PosByte)
        return Fail(ErrorNotAvailable, false);
    const auto frame = static_cast<std::int64_t>(position / BytesPerFrame(*channel));
    // A seek to exactly the end is accepted; one frame further is an error.
    if (position == Invalid || frame > channel->LengthFrames())
        return Fail(ErrorPosition, false);
    return ChangeChannel(handle, Buffered::DropIfSounding, [frame](Channel& moved) { moved.SetPosition(frame); });
}

bool ChannelSetAttribute(DWORD handle, DWORD attribute, float value) {
    if (!FindChannel(handle))
        return Fail(ErrorHandle, false);
    // Out-of-range values are clamped, not refused: a pan of 1.5 becomes 1. Sound already buffered
    // keeps the old setting, so the change is heard after it.
    if (attribute == AttribPan)
        return ChangeChannel(handle, Buffered::Keep, [value](Channel& c) { c.SetPan(std::clamp(value, -1.0f, 1.0f)); });
    if (attribute == AttribVolume)
        return ChangeChannel(handle, Buffered::Keep, [value](Channel& c) { c.SetVolume(std::clamp(value, 0.0f, 1.0f)); });
    // AttribFreq ends here too: ChannelGetAttribute reads it, but it cannot be set.
    return Fail(ErrorIllegalType, false);
}

bool ChannelGetAttribute(DWORD handle, DWORD attribute, float* value) {
    const Channel* channel = FindChannel(handle);
    if (!channel)
        return Fail(ErrorHandle, false);
    if (!value)
        return Fail(ErrorIllegalParam, false);
    switch (attribute) {
    case AttribFreq: *value = static_cast<float>(channel->Info().rate); break;
    case AttribPan: *value = channel->Pan(); break;
    case AttribVolume: *value = channel->Volume(); break;
    // `*value` is left untouched for an unknown attribute.
    default: return Fail(ErrorIllegalType, false);
    }
    return Succeed(true);
}

bool ChannelGetInfo(DWORD handle, ChannelInfo* info) {
    const Channel* channel = FindChannel(handle);
    if (!channel)
        return Fail(ErrorHandle, false);
    if (!info)
        return Fail(ErrorIllegalParam, false);
    const SourceInfo& source = channel->Info();
    info->freq = source.rate;
    info->chans = source.channels;
    // Looping belongs to the channel, not the source, so its flag is merged in here.
    info->flags = source.sampleFlags | (channel->Loops() ? SampleLoop : 0);
    info->ctype = source.streamType;
    info->origres = source.bitsPerSample;
    return Succeed(true);
}

HFX ChannelSetFX(DWORD handle, DWORD type, int /*priority*/) {
    Channel* channel = FindChannel(handle);
    if (!channel)
        return Fail(ErrorHandle, HFX{0});
    if (type != FxParamEq)
        return Fail(ErrorIllegalType, HFX{0});
    std::optional<int> index;
    {
        // The lock covers only the change to the channel's bands; the effect handle is made after
        // its release.
        const auto lock = TheEngine().mixer.Lock();
        index = channel->AddEffect();
    }
    if (!index)
        return Fail(ErrorNoChannel, HFX{0});
    // The effect handle stands for the channel and band index together, and FindEffect turns it
    // back into both.
    return Succeed(TheEngine().channels.AddEffect(handle, *index));
}

bool FXSetParameters(HFX handle, const void* parameters) {
    const auto [channel, index] = TheEngine().channels.FindEffect(handle);
    if (!channel)
        return Fail(ErrorHandle, false);
    if (!parameters)
        return Fail(ErrorIllegalParam, false);
    // Copied first, so the values checked are the ones applied even if the caller's structure
    // changes meanwhile.
    const ParamEq eq = *static_cast<const ParamEq*>(parameters);
    // Checked against the output rate rather than the file's own, as that is the rate PeakingEq
    // expects.
    if (!PeakingEq::Valid(eq, TheEngine().mixer.Rate()))
        return Fail(ErrorIllegalParam, false);
    const auto lock = TheEngine().mixer.Lock();
    channel->SetEffect(index, eq);
    return Succeed(true);
}

// `parameters` must point to room for a whole ParamEq; it is written only on success.
bool FXGetParameters(HFX handle, void* parameters) {
    const auto [channel, index] = TheEngine().channels.FindEffect(handle);
    if (!channel)
        return Fail(ErrorHandle, false);
    if (!parameters)
        return Fail(ErrorIllegalParam, false);
    *static_cast<ParamEq*>(parameters) = channel->Effect(index);
    return Succeed(true);
}

DWORD ChannelGetData(DWORD handle, void* buffer, DWORD length) {
    const Channel* channel = FindChannel(handle);
    if (!channel)
        return Fail(ErrorHandle, static_cast<DWORD>(-1));
    // `length` is a request code here, not a size: the buffer must hold SpectrumAnalyser::Bins
    // floats, 2048 of them or 8192 bytes, which is also the result returned.
    if (length != DataFft4096 || !buffer)
        return Fail(ErrorNotAvailable, static_cast<DWORD>(-1));  // only the 4096-sample FFT is offered
    // What the device holds is still on its way to the speakers.
    Engine& engine = TheEngine();
    int lag = 0;
    {
        // Held just to read the lag; the transform runs after its release and does not hold up the
        // device.
        const auto lock = engine.mixer.Lock();
        lag = engine.mixer.HeardLagFrames();
    }
    if (!engine.analyser)  // made at the first use: planning touches much of the FFT library
        engine.analyser = std::make_unique<SpectrumAnalyser>();
    engine.analyser->Analyse(channel->History(), lag, static_cast<float*>(buffer));
    return Succeed(static_cast<DWORD>(SpectrumAnalyser::Bins * sizeof(float)));
}

const char* TagsRead(DWORD handle, const char* format) {
    // One buffer serves all calls: the returned pointer holds until the next call, and failures
    // return "" rather than null.
    static std::string text;
    text.clear();
    Channel* channel = FindChannel(handle);
    if (!channel)
        return Fail(ErrorHandle, text.c_str());
    if (!format)
        return Fail(ErrorIllegalParam, text.c_str());
    // A reference to the channel's own cache, so filling it here lasts: the file is read once per
    // channel, even when it has no tags, and later calls only expand the format.
    auto& tags = channel->CachedTags();
    if (!tags) {
        tags = EngineModules::ReadTags(channel->Path());
        tags->insert(channel->DecoderTags().begin(), channel->DecoderTags().end());  // keeps TagLib's
    }
    text = ExpandTagFormat(*tags, format);
    return Succeed(text.c_str());
}

}  // namespace modBass
