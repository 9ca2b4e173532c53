// The engine's own output to a real PulseAudio server (a private daemon with a null sink whose
// monitor is recorded). Its buffer is long so the server can sleep; what the monitor hears proves
// that a track's end is not cut, that a pause keeps what was buffered and is silent at once, that a
// seek drops what was buffered from before it, and that the position is what has been heard.

#include "EngineTestSupport.h"
#include "Fixtures.h"
#include "SoundServer.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace EngineTest;
using namespace modBass;

namespace {

constexpr double ToneHz = 1000;
constexpr qint16 Loud = 1000;  // the tone peaks near 16000; silence is 0

// `seconds` of the tone at the server's rate, scaled by `level(second)` (0 or 1).
std::vector<float> Tone(double seconds, const std::function<double(double)>& level) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * SoundServer::Rate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i) / SoundServer::Rate;
        samples[i] = static_cast<float>(0.49 * level(t) * std::sin(2 * M_PI * ToneHz * t));
    }
    return samples;
}

// Seconds of what was heard that were loud, counted in blocks of 1 ms (a tone's samples near its
// zero crossings are quiet, its blocks are not).
double LoudSeconds(const std::vector<qint16>& heard) {
    constexpr std::size_t Block = SoundServer::Rate / 1000;
    int loudBlocks = 0;
    for (std::size_t start = 0; start + Block <= heard.size(); start += Block)
        loudBlocks += std::any_of(heard.begin() + start, heard.begin() + start + Block,
                                  [](qint16 s) { return std::abs(s) > Loud; });
    return loudBlocks / 1000.0;
}

// The longest run of quiet samples between the first and the last loud one, in seconds. A 1 kHz
// tone crosses zero every 22 samples, so runs inside the tone stay far below a millisecond.
double LongestQuietInside(const std::vector<qint16>& heard) {
    const auto loud = [](qint16 s) { return std::abs(s) > Loud; };
    const auto first = std::find_if(heard.begin(), heard.end(), loud);
    const auto last = std::find_if(heard.rbegin(), heard.rend(), loud).base();
    std::ptrdiff_t longest = 0;
    std::ptrdiff_t run = 0;
    for (auto it = first; it < last; ++it) {
        run = loud(*it) ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest / double(SoundServer::Rate);
}

}  // namespace

class TestPulseOutput : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void aTrackEndIsHeardWhole();
    void pauseIsSilent_andResumeLosesNothing();
    void seekDropsWhatWasBuffered();

private:
    // Opens `path`, plays it and returns its handle.
    DWORD play(const QString& path);

    SoundServer server_;
    QTemporaryDir folder_;
    QString second_;
    QString toneThenSilence_;
};

void TestPulseOutput::initTestCase() {
    if (!server_.Running())
        QSKIP("needs pulseaudio and parec");
    qunsetenv("SDL_AUDIODRIVER");  // no SDL driver named: the engine takes the sound server
    qputenv("PULSE_SERVER", server_.Address().toUtf8());
    second_ = folder_.filePath("second.wav");
    QVERIFY(Fixtures::WriteWav(second_, Tone(1.0, [](double) { return 1.0; }), SoundServer::Rate));
    toneThenSilence_ = folder_.filePath("tone-then-silence.wav");
    QVERIFY(Fixtures::WriteWav(toneThenSilence_, Tone(6.0, [](double t) { return t < 3.0 ? 1.0 : 0.0; }),
                               SoundServer::Rate));
    QVERIFY(Init(-1, SoundServer::Rate, 0, nullptr, nullptr));
}

void TestPulseOutput::cleanupTestCase() {
    if (server_.Running())
        Free();
}

void TestPulseOutput::init() {
    QVERIFY(server_.StartRecording());
    QTest::qWait(200);  // the monitor's stream is up
}

DWORD TestPulseOutput::play(const QString& path) {
    const DWORD handle = OpenWith(General, path, false);
    if (handle != 0 && !ChannelPlay(handle, true))
        return 0;
    return handle;
}

void TestPulseOutput::aTrackEndIsHeardWhole() {
    const DWORD handle = play(second_);
    QVERIFY(handle != 0);
    QVERIFY(QTest::qWaitFor([&] { return ChannelIsActive(handle) == ActiveStopped; }, 5000));
    QVERIFY(StreamFree(handle));  // as the player does at the end, while the end is still buffered
    QTest::qWait(800);
    QCOMPARE_GE(LoudSeconds(server_.Heard()), 0.98);
    QCOMPARE_LE(LoudSeconds(server_.Heard()), 1.02);
}

void TestPulseOutput::pauseIsSilent_andResumeLosesNothing() {
    const DWORD handle = play(second_);
    QVERIFY(handle != 0);
    QVERIFY(QTest::qWaitFor([&] { return PositionSeconds(handle) > 0.5; }, 5000));
    QVERIFY(ChannelPause(handle));
    QTest::qWait(1000);
    QVERIFY(ChannelPlay(handle, false));
    QVERIFY(QTest::qWaitFor([&] { return ChannelIsActive(handle) == ActiveStopped; }, 5000));
    QTest::qWait(800);
    QVERIFY(StreamFree(handle));
    const auto& heard = server_.Heard();
    QCOMPARE_GE(LoudSeconds(heard), 0.98);  // what was buffered at the pause was heard after it
    // The monitor also hears what the sink had rendered ahead when the pause came; the sink renders
    // that again after the resume (a speaker hears it once). It is less than the sink's latency.
    QCOMPARE_LE(LoudSeconds(heard), 1.15);
    QCOMPARE_GE(LongestQuietInside(heard), 0.9);  // the pause was heard at once, not a buffer later
}

// A seek drops what the server held from before it; the position it starts from is what was heard.
void TestPulseOutput::seekDropsWhatWasBuffered() {
    const DWORD handle = play(toneThenSilence_);
    QVERIFY(handle != 0);
    QVERIFY(QTest::qWaitFor([&] { return PositionSeconds(handle) > 1.5; }, 5000));
    const double position = PositionSeconds(handle);
    QVERIFY(ChannelSetPosition(handle, ChannelSeconds2Bytes(handle, 4.0), PosByte));  // into the silence
    QTest::qWait(800);
    QVERIFY(StreamFree(handle));
    const double heard = LoudSeconds(server_.Heard());
    QCOMPARE_GE(heard, 1.0);
    // Dropped: the buffer, but for what the sink itself had rendered already. Without the drop
    // the buffer ahead of the position, about 140 ms here, is heard too.
    QCOMPARE_LE(heard, position + 0.1);
    // The position was what had been heard, not what the server had been handed (a buffer ahead).
    QCOMPARE_GE(heard, position - 0.05);
}

QTEST_MAIN(TestPulseOutput)
#include "tst_pulse_output.moc"
