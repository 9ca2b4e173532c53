#pragma once
// Shared pieces of the audio-engine tests: opening a file the way the player does, listening to
// what the device played through SDL's disk driver, and small measures of the heard sound.

#include "modBass.h"

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTest>

#include <cmath>
#include <cstring>
#include <vector>

namespace EngineTest {

// The openers in the player's order of tries, with the flags it passes.
enum Opener { General, Flac, Ape, Wma, Music, NoOpener };

struct Opened {
    modBass::DWORD handle = 0;
    Opener opener = NoOpener;
};

// Opens with one opener; `loop` false leaves out the loop flag the player gives all but the first.
inline modBass::DWORD OpenWith(Opener opener, const QString& path, bool loop = true) {
    using namespace modBass;
    const void* file = path.utf16();
    const DWORD looping = (loop ? SampleLoop : 0) | UnicodePath;
    switch (opener) {
    case General: return StreamCreateFile(false, file, 0, 0, UnicodePath);
    case Flac: return FLAC_StreamCreateFile(false, file, 0, 0, looping);
    case Ape: return APE_StreamCreateFile(false, file, 0, 0, looping);
    case Wma: return WMA_StreamCreateFile(false, file, 0, 0, looping);
    case Music: return MusicLoad(false, file, 0, 0, looping | MusicRamp, 0);
    case NoOpener: break;
    }
    return 0;
}

// Tries the openers in the player's order and stops at the first handle.
inline Opened OpenLikeThePlayer(const QString& path) {
    for (int opener = General; opener < NoOpener; ++opener) {
        if (const modBass::DWORD handle = OpenWith(Opener(opener), path))
            return {handle, Opener(opener)};
    }
    return {};
}

// Frees a handle of either kind, as the player does.
inline void FreeLikeThePlayer(modBass::DWORD handle) {
    modBass::StreamFree(handle);
    modBass::MusicFree(handle);
}

inline double SecondsOf(modBass::DWORD handle, modBass::QWORD bytes) {
    return modBass::ChannelBytes2Seconds(handle, bytes);
}

inline double PositionSeconds(modBass::DWORD handle) {
    return SecondsOf(handle, modBass::ChannelGetPosition(handle, modBass::PosByte));
}

inline double LengthSeconds(modBass::DWORD handle) {
    return SecondsOf(handle, modBass::ChannelGetLength(handle, modBass::PosByte));
}

// Waits up to `ms` for `condition`, letting time pass; true when it became true.
template <typename Condition>
bool WaitFor(Condition condition, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qSleep(10);
    }
    return true;
}

// What the device played, split into its two sides, from the first sound on.
struct Heard {
    std::vector<float> left, right;
    // Frames [from, from + count) of one side, counted in seconds at 44100 Hz.
    static std::vector<float> Slice(const std::vector<float>& side, double from, double seconds) {
        const auto begin = std::min(side.size(), static_cast<std::size_t>(from * 44100));
        const auto end = std::min(side.size(), begin + static_cast<std::size_t>(seconds * 44100));
        return {side.begin() + begin, side.begin() + end};
    }
};

inline double Rms(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples)
        sum += double(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / samples.size());
}

inline double Peak(const std::vector<float>& samples) {
    double peak = 0;
    for (float s : samples)
        peak = std::max(peak, double(std::fabs(s)));
    return peak;
}

inline double Decibels(double ratio) { return 20 * std::log10(ratio); }

// Runs the engine on SDL's disk driver for as long as it lives: everything the device plays goes
// to a file in `folder`, which Heard() reads back after closing the device.
class DiskListener {
public:
    explicit DiskListener(const QString& folder) : file_(folder + QStringLiteral("/heard.f32")) {
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(file_));
        started_ = modBass::Init(-1, 44100, 0, nullptr, nullptr);
    }
    ~DiskListener() {
        if (started_)
            modBass::Free();
        qputenv("SDL_AUDIODRIVER", "dummy");
    }
    DiskListener(const DiskListener&) = delete;
    DiskListener& operator=(const DiskListener&) = delete;

    bool Started() const { return started_; }

    // Closes the device and returns what it played, from its first non-silent frame.
    Heard Stop() {
        if (started_)
            modBass::Free();
        started_ = false;
        QFile file(file_);
        Heard heard;
        if (!file.open(QIODevice::ReadOnly))
            return heard;
        const QByteArray bytes = file.readAll();
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
        std::size_t first = 0;
        while (first + 1 < samples.size() && samples[first] == 0 && samples[first + 1] == 0)
            first += 2;
        for (std::size_t i = first; i + 1 < samples.size(); i += 2) {
            heard.left.push_back(samples[i]);
            heard.right.push_back(samples[i + 1]);
        }
        return heard;
    }

private:
    QString file_;
    bool started_ = false;
};

}  // namespace EngineTest
