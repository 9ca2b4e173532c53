// Listens to what the engine plays: SDL's disk driver writes exactly what the device would have
// sounded, and the tests measure tone, level, silence, seeking, pan, volume and equalizer gain.

#include "EngineTestSupport.h"
#include "Fixtures.h"
#include "Mixer.h"
#include "ToneAnalysis.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <numbers>

using namespace EngineTest;
using namespace modBass;

namespace {

// The tests count and slice heard samples at this rate, so an index divided by 44100 gives seconds
// of the recording and 0.4 s is 17640 samples.
constexpr int OutputRate = 44100;

// One second of `firstHz`, then one second of `secondHz`, at half scale.
std::vector<float> TwoTones(double firstHz, double secondHz) {
    // One channel only, 88200 samples in all. Sample 44100 is the first of the second tone.
    std::vector<float> samples(2 * OutputRate);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double hz = i < std::size_t(OutputRate) ? firstHz : secondHz;
        // The phase comes from the index of the whole signal and does not restart at the join. For
        // a whole number of hertz both sines pass through zero at sample 44100, so the change of
        // tone makes no click that could disturb a measurement.
        samples[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hz * i / OutputRate));
    }
    return samples;
}

// The level is the peak of the sine, so a level of 0.5 has an RMS of 0.5 / sqrt(2), about 0.354.
// The tests compare what they hear with that value.
Fixtures::ToneSpec Sine(double hz, double seconds, double level, int channels = 2, int rate = OutputRate) {
    Fixtures::ToneSpec spec;
    spec.hz = hz;
    spec.seconds = seconds;
    spec.level = level;
    spec.channels = channels;
    spec.rate = rate;
    return spec;
}

Fixtures::ToneMeasure Measure(const std::vector<float>& side) { return Fixtures::MeasureTone(side, OutputRate); }

}  // namespace

// Each test makes its own file, starts a DiskListener, opens and plays a channel, and calls Stop
// before it looks at the samples. Measurements use slices that begin a little after the start of
// the recording, and the slices must fit within the time played.
class TestEngineListening : public QObject {
    Q_OBJECT
private slots:
    void init();
    void toneAndLevel_data();
    void toneAndLevel();
    void pauseIsSilentAndKeepsThePosition();
    void seekPlaysFromTheNewPosition();
    void quietDeviceRestsAndTheNextPlayIsHeard();
    void panIsABalance_data();
    void panIsABalance();
    void streamVolumeScalesLinearly_data();
    void streamVolumeScalesLinearly();
    void equalizerBandGainAtItsCentre_data();
    void equalizerBandGainAtItsCentre();

private:
    // Plays `path` for `seconds` after `prepare` has set the channel up; what was heard.
    template <typename Prepare>
    Heard PlayAndListen(const QString& path, double seconds, Prepare prepare);
    QString Tone(const QString& name, const Fixtures::ToneSpec& spec);

    std::unique_ptr<QTemporaryDir> dir_;
};

// Runs before each test and each data row. The fresh directory lets rows reuse a name such as
// tone.wav without meeting the file or recording of the row before, and replacing the pointer
// deletes the old directory.
void TestEngineListening::init() {
    if (!Fixtures::HaveFfmpeg())
        QSKIP("ffmpeg is needed to make the tones");
    dir_ = std::make_unique<QTemporaryDir>();
}

// Returns an empty path when the encoding fails, otherwise the full path of the new file in this
// row's directory.
QString TestEngineListening::Tone(const QString& name, const Fixtures::ToneSpec& spec) {
    const QString path = dir_->filePath(name);
    return Fixtures::EncodeTone(path, spec) ? path : QString();
}

template <typename Prepare>
Heard TestEngineListening::PlayAndListen(const QString& path, double seconds, Prepare prepare) {
    // The listener starts before the channel is opened, so the recording covers the play from its
    // first sample. If either step fails the result is an empty Heard.
    DiskListener listener(dir_->path());
    if (!listener.Started())
        return {};
    const Opened opened = OpenLikeThePlayer(path);
    if (!opened.handle)
        return {};
    // Attributes, volume and effects are set before the play, so the whole recording has them. A
    // failing check inside the lambda marks the test as failed but returns only from the lambda,
    // and the play still goes on.
    prepare(opened.handle);
    ChannelPlay(opened.handle, false);
    // Blocks this thread without running its event loop, so the sound has to advance on its own.
    // With 0.6 s there is room for a slice from 0.1 s to 0.4 s.
    QTest::qSleep(static_cast<int>(seconds * 1000));
    return listener.Stop();
}

// The lossless rows allow 0.05 dB, about 0.6 % of the amplitude. The lossy codecs change the level
// slightly and get 0.5 dB, about 6 %.
void TestEngineListening::toneAndLevel_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("channels");
    QTest::addColumn<double>("levelToleranceDb");
    QTest::newRow("wav stereo") << "tone.wav" << 2 << 0.05;
    QTest::newRow("wav mono on both sides") << "tone.wav" << 1 << 0.05;
    QTest::newRow("flac") << "tone.flac" << 2 << 0.05;
    QTest::newRow("mp3") << "tone.mp3" << 2 << 0.5;
    QTest::newRow("ogg") << "tone.ogg" << 2 << 0.5;
}

void TestEngineListening::toneAndLevel() {
    QFETCH(QString, file);
    QFETCH(int, channels);
    QFETCH(double, levelToleranceDb);
    // The file is at 48000 Hz while the output is measured at 44100 Hz, so the rate must be
    // converted. Samples passed on unconverted would be heard at 1000 x 44100 / 48000 = 918.75 Hz
    // and fail the frequency check.
    const QString path = Tone(file, Sine(1000, 2, 0.5, channels, 48000));
    QVERIFY(!path.isEmpty());
    const Heard heard = PlayAndListen(path, 0.6, [](DWORD) {});
    // Both sides must carry the full tone, which for the mono row proves that the single channel
    // is copied to left and right at an unreduced level.
    for (const auto* side : {&heard.left, &heard.right}) {
        const auto tone = Measure(Heard::Slice(*side, 0.1, 0.3));
        QVERIFY2(std::fabs(tone.hz - 1000) < 2, qPrintable(QString::number(tone.hz)));
        QVERIFY2(tone.purity > 0.98, qPrintable(QString::number(tone.purity)));
        // The expected RMS is 0.3536, so a tolerance of 0.05 dB accepts about 0.3515 to 0.3556.
        QVERIFY2(std::fabs(Decibels(tone.rms / (0.5 / std::sqrt(2)))) < levelToleranceDb,
                 qPrintable(QString::number(tone.rms)));
    }
}

void TestEngineListening::pauseIsSilentAndKeepsThePosition() {
    const QString path = Tone("tone.wav", Sine(500, 3, 0.5));
    DiskListener listener(dir_->path());
    QVERIFY(listener.Started());
    const DWORD handle = OpenLikeThePlayer(path).handle;
    QVERIFY(handle);
    QVERIFY(ChannelPlay(handle, false));
    QTest::qSleep(400);
    QVERIFY(ChannelPause(handle));
    QCOMPARE(ChannelIsActive(handle), ActivePaused);
    // Read after the pause has taken effect. The comparison 500 ms later is exact, so even one
    // more block consumed from the channel would fail it.
    const QWORD pausedAt = ChannelGetPosition(handle, PosByte);
    QTest::qSleep(500);
    QCOMPARE(ChannelGetPosition(handle, PosByte), pausedAt);
    QVERIFY(ChannelPlay(handle, false));
    QTest::qSleep(300);
    QVERIFY(ChannelGetPosition(handle, PosByte) > pausedAt);
    const Heard heard = listener.Stop();

    // Tone, then at least 0.4 s of exact silence, then the tone again.
    std::size_t silentStart = 0, silentLength = 0;
    for (std::size_t i = 0, run = 0; i < heard.left.size(); ++i) {
        // A sample counts as silent only when both sides are exactly zero. The tone's own zero
        // crossings give very short runs, so the longest run is the pause.
        run = heard.left[i] == 0 && heard.right[i] == 0 ? run + 1 : 0;
        if (run > silentLength) {
            silentLength = run;
            // The run ends at i, so its first sample is i + 1 - run: a run of 3 ending at index 12
            // began at 10.
            silentStart = i + 1 - run;
        }
    }
    // The pause lasts 500 ms and 17640 samples are asked for, which leaves 100 ms for sound
    // already on its way to the device.
    QVERIFY2(silentLength > 0.4 * OutputRate, qPrintable(QString::number(silentLength)));
    // The channel played for about 400 ms first, so silence that begins before 0.3 s would be a
    // late start and not the pause.
    QVERIFY(silentStart > 0.3 * OutputRate);
    const auto before = Measure(Heard::Slice(heard.left, 0.05, 0.2));
    // Turns the end of the silence into seconds and skips 20 ms more, so the slice holds only
    // resumed tone. Its 0.15 s fit into the 300 ms played after the pause.
    const auto after = Measure(Heard::Slice(heard.left, double(silentStart + silentLength) / OutputRate + 0.02, 0.15));
    QVERIFY(std::fabs(before.hz - 500) < 2);
    QVERIFY(std::fabs(after.hz - 500) < 2);
}

// After some seconds in which nothing plays the device is closed (the disk driver's file stops
// growing), and the next play opens it again and is heard from where the channel paused.
void TestEngineListening::quietDeviceRestsAndTheNextPlayIsHeard() {
    const QString path = Tone("tone.wav", Sine(500, 20, 0.5));
    DiskListener listener(dir_->path());
    QVERIFY(listener.Started());
    const QString heardFile = dir_->filePath(QStringLiteral("heard.f32"));
    // Takes 300 ms per call, which counts towards the quiet time. qWait runs the event loop
    // meanwhile, where qSleep would hold up timers and queued calls of this thread.
    const auto deviceRuns = [&] {
        const qint64 before = QFileInfo(heardFile).size();
        QTest::qWait(300);
        return QFileInfo(heardFile).size() > before;
    };
    const DWORD handle = OpenLikeThePlayer(path).handle;
    QVERIFY(handle);
    QVERIFY(ChannelPlay(handle, false));
    QTest::qWait(300);
    QVERIFY(ChannelPause(handle));
    const QWORD pausedAt = ChannelGetPosition(handle, PosByte);
    QVERIFY(deviceRuns());  // a short pause keeps the device
    // With the two 300 ms probes around it, the second probe ends about RestAfterSeconds - 0.4 s
    // after the pause, still short of the rest.
    QTest::qWait((Mixer::RestAfterSeconds - 1) * 1000);
    QVERIFY2(deviceRuns(), "the device rested before its time");
    QTRY_VERIFY2_WITH_TIMEOUT(!deviceRuns(), "the device still runs with nothing playing", 4000);
    QCOMPARE(ChannelIsActive(handle), ActivePaused);

    QVERIFY(ChannelPlay(handle, false));
    // The probe itself lets the channel play for 300 ms, so with the next wait about half a second
    // is recorded before the position is compared.
    QVERIFY(deviceRuns());
    QTest::qWait(200);
    QVERIFY(ChannelGetPosition(handle, PosByte) > pausedAt);
    const Heard heard = listener.Stop();  // the reopened device's file: the play after the rest
    const auto tone = Measure(Heard::Slice(heard.left, 0.05, 0.2));
    QVERIFY2(std::fabs(tone.hz - 500) < 2, qPrintable(QString::number(tone.hz)));
}

void TestEngineListening::seekPlaysFromTheNewPosition() {
    const QString path = dir_->filePath("two-tones.wav");
    QVERIFY(Fixtures::WriteWav(path, TwoTones(440, 880), OutputRate));
    DiskListener listener(dir_->path());
    QVERIFY(listener.Started());
    const DWORD handle = OpenLikeThePlayer(path).handle;
    QVERIFY(handle);
    QVERIFY(ChannelPlay(handle, false));
    QTest::qSleep(300);
    const QWORD target = ChannelSeconds2Bytes(handle, 1.25);
    // Positions count 16-bit samples of one channel here: 1.25 s is 55125 frames of two bytes, or
    // 110250.
    QCOMPARE(target, QWORD(1.25 * OutputRate) * 2);
    QVERIFY(ChannelSetPosition(handle, target, PosByte));
    QCOMPARE(ChannelGetPosition(handle, PosByte), target);  // the new position at once
    QTest::qSleep(400);
    const double position = PositionSeconds(handle);
    // 1.25 s plus the 400 ms sleep is 1.65 s; the range leaves room for buffering and a late
    // wake-up.
    QVERIFY2(position > 1.5 && position < 1.75, qPrintable(QString::number(position)));
    const Heard heard = listener.Stop();
    // The place of the jump in the recording depends on buffering, so the second tone is measured
    // back from the end. Only about 0.7 s is played in all, so without the seek the 880 Hz part,
    // which begins at 1 s, would not be reached.
    const double end = double(heard.left.size()) / OutputRate;
    QVERIFY(std::fabs(Measure(Heard::Slice(heard.left, 0.05, 0.2)).hz - 440) < 2);
    QVERIFY(std::fabs(Measure(Heard::Slice(heard.left, end - 0.25, 0.2)).hz - 880) < 2);
}

// Pan only lowers the side it moves away from: left is min(1, 1 - pan) and right is min(1, 1 +
// pan). A pan of 0.5 gives 0.5 and 1.0, so the centre keeps both sides at full level.
void TestEngineListening::panIsABalance_data() {
    QTest::addColumn<float>("pan");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("right");
    QTest::newRow("centre") << 0.0f << 1.0 << 1.0;
    QTest::newRow("left only") << -1.0f << 1.0 << 0.0;
    QTest::newRow("right only") << 1.0f << 0.0 << 1.0;
    QTest::newRow("towards the right") << 0.5f << 0.5 << 1.0;
    QTest::newRow("towards the left") << -0.1f << 1.0 << 0.9;
}

void TestEngineListening::panIsABalance() {
    QFETCH(float, pan);
    QFETCH(double, left);
    QFETCH(double, right);
    const QString path = Tone("tone.wav", Sine(1000, 2, 0.5));
    const Heard heard = PlayAndListen(path, 0.5, [pan](DWORD handle) {
        QVERIFY(ChannelSetAttribute(handle, AttribPan, pan));
    });
    const double full = 0.5 / std::sqrt(2);
    // The one-sided rows expect silence on one side, so a recording with nothing in it must be
    // ruled out first.
    QVERIFY(!heard.left.empty());
    // The tolerance is absolute because the expected level can be zero, for which decibels have no
    // finite value. 0.002 is about 0.6 % of the full level.
    QCOMPARE_LE(std::fabs(Rms(Heard::Slice(heard.left, 0.1, 0.3)) - left * full), 0.002);
    QCOMPARE_LE(std::fabs(Rms(Heard::Slice(heard.right, 0.1, 0.3)) - right * full), 0.002);
}

void TestEngineListening::streamVolumeScalesLinearly_data() {
    QTest::addColumn<int>("volume");
    QTest::newRow("full") << 10000;
    QTest::newRow("half") << 5000;
    QTest::newRow("the player's first start") << 1944;
}

void TestEngineListening::streamVolumeScalesLinearly() {
    QFETCH(int, volume);
    const QString path = Tone("tone.wav", Sine(1000, 2, 0.5));
    const Heard heard = PlayAndListen(path, 0.5, [volume](DWORD) {
        QCOMPARE(SetConfig(ConfigStreamVolume, DWORD(volume)), DWORD(volume));
    });
    // Volume 10000 is full scale and the amplitude follows it in proportion: 1944 gives 0.1944 x
    // 0.3536 = 0.0687, about 14.2 dB below full.
    const double expected = 0.5 / std::sqrt(2) * volume / 10000;
    const double rms = Rms(Heard::Slice(heard.left, 0.1, 0.3));
    QVERIFY2(std::fabs(Decibels(rms / expected)) < 0.05, qPrintable(QString::number(rms)));
}

void TestEngineListening::equalizerBandGainAtItsCentre_data() {
    QTest::addColumn<double>("hz");
    QTest::addColumn<float>("gain");
    QTest::newRow("1 kHz +10 dB") << 1000.0 << 10.0f;
    QTest::newRow("1 kHz -10 dB") << 1000.0 << -10.0f;
    QTest::newRow("100 Hz +6 dB") << 100.0 << 6.0f;
    QTest::newRow("8 kHz -4 dB") << 8000.0 << -4.0f;
}

// The player puts sixteen bands on each channel; one of them is set, the others stay at 0 dB.
void TestEngineListening::equalizerBandGainAtItsCentre() {
    QFETCH(double, hz);
    QFETCH(float, gain);
    // The low level leaves headroom. A gain of 10 dB multiplies the peak by 3.16, taking 0.2 to
    // 0.63, while a tone at 0.5 would pass full scale.
    const QString path = Tone("tone.wav", Sine(hz, 2, 0.2));
    const Heard heard = PlayAndListen(path, 0.6, [&](DWORD handle) {
        constexpr float Centres[] = {18000, 16000, 14000, 12000, 10000, 8000, 6000, 4000,
                                     3000,  2000,  1000,  800,   600,   400,   200,  100};
        for (float centre : Centres) {
            const HFX band = ChannelSetFX(handle, FxParamEq, 0);
            QVERIFY(band);
            // The tested frequency must equal one of the centres exactly, otherwise every band
            // stays at 0 dB. The values are whole numbers that a float holds exactly, so comparing
            // with == is reliable.
            const ParamEq parameters{centre, 12, centre == float(hz) ? gain : 0.0f};
            QVERIFY(FXSetParameters(band, &parameters));
        }
    });
    const double rms = Rms(Heard::Slice(heard.left, 0.2, 0.3));
    const double measured = Decibels(rms / (0.2 / std::sqrt(2)));
    QVERIFY2(std::fabs(measured - gain) < 0.5, qPrintable(QString::number(measured)));
}

QTEST_GUILESS_MAIN(TestEngineListening)
#include "tst_engine_listening.moc"
