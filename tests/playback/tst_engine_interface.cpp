// The engine's operations on real files: which opener takes which format, what the channel
// reports, lengths and positions, looping, effects, tags, the spectrum, and handles that are stale
// or of the other kind. Output goes to SDL's dummy driver, which plays at real-time pace.

#include "EngineTestSupport.h"
#include "Fixtures.h"
#include "ModAPI.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>

using namespace EngineTest;
using namespace modBass;

namespace {

// The rate given to Init, and also the rate the generated tones and modules are expected to
// report. With a 4096-sample transform, one spectrum bin is 44100 / 4096, about 10.77 Hz wide.
constexpr int OutputRate = 44100;
constexpr double ToneHz = 1000;
// Long enough that the checks at 0.25 s and 0.5 s fall well inside the sound, since a 4096-sample
// spectrum window needs only about 0.09 s, and short enough to be played to its end in real time.
constexpr double ToneSeconds = 1.5;

// The rate is left at the fixture's default. A test that needs another one sets spec.rate on the
// result, as otherRatesKeepTheirPitchAndLength does.
Fixtures::ToneSpec Sine(double hz, double seconds, double level, int channels = 2, const QString& format = {}) {
    Fixtures::ToneSpec spec;
    spec.hz = hz;
    spec.seconds = seconds;
    spec.level = level;
    spec.channels = channels;
    spec.sampleFormat = format;
    return spec;
}

Fixtures::ModuleSpec Song(double hz, double seconds, const QString& title = QStringLiteral("Zarno test")) {
    Fixtures::ModuleSpec spec;
    spec.hz = hz;
    spec.seconds = seconds;
    spec.title = title;
    return spec;
}

// The spectrum bin with the most energy, from the channel's last 4096 heard samples.
int LoudestBin(DWORD handle, float* loudest = nullptr) {
    // A 4096-sample transform yields 2048 magnitudes, so a full answer is 2048 * 4 = 8192 bytes.
    // With any other count the function returns -1 and leaves *loudest as the caller set it.
    std::array<float, 2048> magnitudes{};
    if (ChannelGetData(handle, magnitudes.data(), DataFft4096) != magnitudes.size() * sizeof(float))
        return -1;
    // Among equal magnitudes the first wins, so an all-zero spectrum gives bin 0. The bin says
    // something only together with the magnitude in *loudest.
    const auto top = std::max_element(magnitudes.begin(), magnitudes.end());
    if (loudest)
        *loudest = *top;
    return int(top - magnitudes.begin());
}

// For 1000 Hz: 1000 * 4096 / 44100 = 92.88, rounded to bin 93. The output's rate is used whatever
// the file's own rate is, because the spectrum is expected to be of the converted sound.
int BinOf(double hz) { return int(std::lround(hz * 4096 / OutputRate)); }

// Where MakeFile takes a test file from. The data tables hold it as an int, and the test casts it
// back.
enum class Source { Tone, Module, SilentLayer1, Shared };

}  // namespace

// The engine is started once for the whole class, while dir_ is renewed around each test function
// and each data row. Qt Test runs a _data function before init(), when dir_ is still null, so the
// tables hold file names and the test bodies make the paths. A test that stops the engine or
// changes a global setting has to put it back for the tests after it.
class TestEngineInterface : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void versionAndStartStop();
    void eachOpenerTakesOnlyItsFormats_data();
    void eachOpenerTakesOnlyItsFormats();
    void otherRatesKeepTheirPitchAndLength_data();
    void otherRatesKeepTheirPitchAndLength();
    void fullScaleSineAtABinCentreGivesHalf();
    void streamEndsAtItsRealEnd_data();
    void streamEndsAtItsRealEnd();
    void loopFlagWrapsToTheStart();
    void stopKeepsThePositionAndRestartGoesToTheStart();
    void positionsConvertInWholeFrames();
    void staleAndForeignHandlesAreHarmless();
    void effectParameters();
    void tagsReadTheTenFields();
    void openFilesAreLocked();

private:
    QString MakeFile(Source source, const QString& name, int format = 0, const QString& sampleFormat = {});
    std::unique_ptr<QTemporaryDir> dir_;
};

// When this check fails, Qt Test runs none of the test functions, so they can take a started
// engine for granted.
void TestEngineInterface::initTestCase() { QVERIFY(Init(-1, OutputRate, 0, nullptr, nullptr)); }

void TestEngineInterface::cleanupTestCase() { Free(); }

// Rows may reuse a file name: "mp3" and "mp3 mono" both write a.mp3, each into its own folder.
void TestEngineInterface::init() { dir_ = std::make_unique<QTemporaryDir>(); }

void TestEngineInterface::cleanup() { dir_.reset(); }

QString TestEngineInterface::MakeFile(Source source, const QString& name, int format, const QString& sampleFormat) {
    // The meaning of `format` depends on the source: for a tone 1 means mono and anything else
    // stereo, for a module it is the tracker format, and the other sources ignore it. An empty
    // result means that the file could not be made or is not there. It is for the caller to skip
    // or fail.
    const QString path = dir_->filePath(name);
    switch (source) {
    case Source::Tone:
        if (!Fixtures::HaveFfmpeg())
            return {};
        return Fixtures::EncodeTone(path, Sine(ToneHz, ToneSeconds, 0.5, format == 1 ? 1 : 2, sampleFormat)) ? path
                                                                                                            : QString();
    case Source::Module:
        return Fixtures::WriteTrackerModule(path, Fixtures::TrackerFormat(format), Song(ToneHz, ToneSeconds)) ? path
                                                                                                               : QString();
    case Source::SilentLayer1:
        return Fixtures::WriteSilentLayer1(path, OutputRate, int(ToneSeconds * OutputRate / 384)) ? path : QString();
    case Source::Shared: {
        // A shared file is used where it lies and not copied into dir_, so a test must not write
        // to the path it gets here.
        const QString shared = QStringLiteral(ZARNO_FIXTURES_DIR "/compat/") + name;
        return QFile::exists(shared) ? shared : QString();
    }
    }
    return {};
}

void TestEngineInterface::versionAndStartStop() {
    // Only the upper 16 bits are compared, so the lower half of the version number may differ.
    QCOMPARE(GetVersion() >> 16, 0x0204u);
    // initTestCase has already started the engine, so a second start must be refused and must
    // leave the running one as it is.
    QVERIFY(!Init(-1, OutputRate, 0, nullptr, nullptr));
    QCOMPARE(ErrorGetCode(), int(ErrorAlready));
    // Made while the engine still runs, and opened again after the restart below. That second
    // opening shows that the first was refused for the stopped engine and not for the file.
    const QString path = MakeFile(Source::Module, "song.it", int(Fixtures::TrackerFormat::It));
    QVERIFY(Free());
    QVERIFY(!Free());
    QCOMPARE(ErrorGetCode(), int(ErrorInit));
    QCOMPARE(OpenLikeThePlayer(path).handle, 0u);
    QCOMPARE(ErrorGetCode(), int(ErrorInit));
    QVERIFY(Init(-1, OutputRate, 0, nullptr, nullptr));
    // A successful call clears the error left by the failed opening before it.
    QCOMPARE(ErrorGetCode(), int(ErrorOk));
    const DWORD handle = OpenLikeThePlayer(path).handle;
    QVERIFY(handle);
    QVERIFY(ChannelPlay(handle, false));
    QVERIFY(Free());  // releases a playing channel too
    QCOMPARE(ChannelIsActive(handle), ActiveStopped);
    // The tests that follow count on the engine that initTestCase started, so this one must leave
    // it running.
    QVERIFY(Init(-1, OutputRate, 0, nullptr, nullptr));
}

void TestEngineInterface::eachOpenerTakesOnlyItsFormats_data() {
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format");  // tones: 1 for mono; modules: the tracker format
    QTest::addColumn<QString>("sampleFormat");
    QTest::addColumn<int>("opener");
    QTest::addColumn<uint>("ctype");
    QTest::addColumn<uint>("flags");
    QTest::addColumn<double>("hz");  // the tone heard; 0 for silence, -1 for any sound
    using TF = Fixtures::TrackerFormat;
    // The names of the enum values are scoped and do not turn into int by themselves, so the two
    // used most are converted once here.
    const int tone = int(Source::Tone), module = int(Source::Module);
    QTest::newRow("mp3") << tone << "a.mp3" << 0 << "" << int(General) << CtypeMp3 << 0u << ToneHz;
    QTest::newRow("mp3 mono") << tone << "a.mp3" << 1 << "" << int(General) << CtypeMp3 << 0u << ToneHz;
    QTest::newRow("mp2") << tone << "a.mp2" << 0 << "" << int(General) << CtypeMp2 << 0u << ToneHz;
    QTest::newRow("mp1") << int(Source::SilentLayer1) << "a.mp1" << 0 << "" << int(General) << CtypeMp1 << 0u << 0.0;
    QTest::newRow("ogg") << tone << "a.ogg" << 0 << "" << int(General) << CtypeOgg << 0u << ToneHz;
    // The number added to CtypeWav is the format tag of the WAVE header: 1 for PCM, 3 for IEEE
    // float. The sample flags tell 8-bit and float apart, while 16-bit and 24-bit both report
    // none.
    QTest::newRow("wav 8-bit") << tone << "a.wav" << 0 << "u8" << int(General) << CtypeWav + 1 << Sample8Bits << ToneHz;
    QTest::newRow("wav 16-bit") << tone << "a.wav" << 0 << "s16" << int(General) << CtypeWav + 1 << 0u << ToneHz;
    QTest::newRow("wav 24-bit") << tone << "a.wav" << 0 << "s24" << int(General) << CtypeWav + 1 << 0u << ToneHz;
    QTest::newRow("wav float") << tone << "a.wav" << 0 << "f32" << int(General) << CtypeWav + 3 << SampleFloat << ToneHz;
    QTest::newRow("aif") << tone << "a.aif" << 0 << "" << int(General) << CtypeAiff << 0u << ToneHz;
    // From this row on the expected flags include SampleLoop, which the rows of the General opener
    // above do not have.
    QTest::newRow("flac") << tone << "a.flac" << 0 << "" << int(Flac) << CtypeFlac << SampleLoop << ToneHz;
    QTest::newRow("wma") << tone << "a.wma" << 0 << "" << int(Wma) << CtypeWma << SampleLoop << ToneHz;
    // This file is not generated, so its pitch is not known here: -1 asks only for some sound, and
    // the test leaves out the checks of rate, channels and length.
    QTest::newRow("ape") << int(Source::Shared) << "mac-399.ape" << 0 << "" << int(Ape) << CtypeApe << SampleLoop
                         << -1.0;
    QTest::newRow("mod") << module << "a.mod" << int(TF::Mod) << "" << int(Music) << CtypeMusicMod << SampleLoop << ToneHz;
    QTest::newRow("s3m") << module << "a.s3m" << int(TF::S3m) << "" << int(Music) << CtypeMusicS3m << SampleLoop << ToneHz;
    QTest::newRow("xm") << module << "a.xm" << int(TF::Xm) << "" << int(Music) << CtypeMusicXm << SampleLoop << ToneHz;
    QTest::newRow("it") << module << "a.it" << int(TF::It) << "" << int(Music) << CtypeMusicIt << SampleLoop << ToneHz;
    QTest::newRow("mtm") << module << "a.mtm" << int(TF::Mtm) << "" << int(Music) << CtypeMusicMtm << SampleLoop << ToneHz;
    // The package is only a wrapper, so the type expected is that of the IT module inside it. The
    // mo3 row below also expects the IT type, but with the Mo3 bit added.
    QTest::newRow("umx") << module << "a.umx" << int(TF::Umx) << "" << int(Music) << CtypeMusicIt << SampleLoop << ToneHz;
    QTest::newRow("mo3") << module << "a.mo3" << int(TF::Mo3) << "" << int(Music) << (CtypeMusicIt | CtypeMusicMo3)
                         << SampleLoop << ToneHz;
}

// Every format is taken by its own opener alone, reports what it holds, and plays.
void TestEngineInterface::eachOpenerTakesOnlyItsFormats() {
    QFETCH(int, source);
    QFETCH(QString, name);
    QFETCH(int, format);
    QFETCH(QString, sampleFormat);
    QFETCH(int, opener);
    QFETCH(uint, ctype);
    QFETCH(uint, flags);
    QFETCH(double, hz);
    const QString path = MakeFile(Source(source), name, format, sampleFormat);
    if (path.isEmpty())
        QSKIP("the file could not be made or is not there");

    // Goes through the openers by number, so their values must be consecutive from General up to
    // NoOpener. A refusal needs a zero handle and some error code; which code it is does not
    // matter here.
    for (int other = General; other < NoOpener; ++other) {
        if (other == opener)
            continue;
        QCOMPARE(OpenWith(Opener(other), path), 0u);
        QVERIFY(ErrorGetCode() != ErrorOk);
    }
    // The openers were tried one by one above; this takes the player's own way, which has to
    // arrive at the same opener.
    const Opened opened = OpenLikeThePlayer(path);
    QCOMPARE(int(opened.opener), opener);
    const DWORD handle = opened.handle;

    ChannelInfo info;
    QVERIFY(ChannelGetInfo(handle, &info));
    QCOMPARE(info.ctype, ctype);
    QCOMPARE(info.flags, flags);
    if (Source(source) == Source::Tone || Source(source) == Source::Module) {
        QCOMPARE(info.freq, DWORD(OutputRate));
        // The source is checked as well, because for a module `format` 1 would be a tracker format
        // and not mono.
        QCOMPARE(info.chans, DWORD(format == 1 && Source(source) == Source::Tone ? 1 : 2));
        // Compressed formats work in whole frames and may add some padding. 0.06 s is 2646
        // samples, a little over two MP3 frames of 1152.
        QCOMPARE_LT(std::fabs(LengthSeconds(handle) - ToneSeconds), 0.06);
    }
    float rate = 0;
    QVERIFY(ChannelGetAttribute(handle, AttribFreq, &rate));
    QCOMPARE(rate, float(info.freq));

    // A channel that was opened but never played counts as stopped, not as paused.
    QCOMPARE(ChannelIsActive(handle), ActiveStopped);
    QVERIFY(ChannelPlay(handle, false));
    // 0.25 s is about 11000 samples, so the 4096-sample window read next is filled with the sound
    // and holds nothing from before the start. The wait also ends when the stream stops early, and
    // the checks below then judge what was heard.
    QVERIFY(WaitFor([&] { return PositionSeconds(handle) > 0.25 || ChannelIsActive(handle) == ActiveStopped; }, 2000));
    float loudest = 0;
    const int bin = LoudestBin(handle, &loudest);
    // 1000 Hz lies at 92.88, between two bins, so bins 92 to 94 are accepted.
    if (hz > 0)
        QVERIFY2(std::abs(bin - BinOf(hz)) <= 1, qPrintable(QString::number(bin)));
    // Includes the -1 rows, where any sound will do. A full-scale sine gives 0.5 at a bin centre,
    // so 0.01 is met by quiet material too, while silence has to stay a hundred times below that.
    if (hz != 0)
        QVERIFY2(loudest > 0.01, qPrintable(QString::number(loudest)));
    else
        QVERIFY2(loudest < 1e-4, qPrintable(QString::number(loudest)));
    FreeLikeThePlayer(handle);
    QCOMPARE(ChannelIsActive(handle), ActiveStopped);
}

void TestEngineInterface::otherRatesKeepTheirPitchAndLength_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("rate");
    QTest::newRow("MP3 at 22050 Hz") << "low.mp3" << 22050;
    QTest::newRow("MP2 at 48000 Hz") << "high.mp2" << 48000;
    QTest::newRow("Ogg Vorbis at 32000 Hz") << "low.ogg" << 32000;
}

// A file at another rate than the output's is converted: its tone sounds at its own pitch, and it
// lasts as long as it does at its own rate.
void TestEngineInterface::otherRatesKeepTheirPitchAndLength() {
    QFETCH(QString, name);
    QFETCH(int, rate);
    if (!Fixtures::HaveFfmpeg())
        QSKIP("ffmpeg is needed to make the tone");
    const QString path = dir_->filePath(name);
    Fixtures::ToneSpec spec = Sine(ToneHz, ToneSeconds, 0.5);
    // Overrides the default rate; ToneHz and the length stay the same, so pitch and duration can
    // be compared with the same constants as for the other tones.
    spec.rate = rate;
    QVERIFY(Fixtures::EncodeTone(path, spec));
    const DWORD handle = OpenLikeThePlayer(path).handle;
    QVERIFY(handle);
    ChannelInfo info;
    QVERIFY(ChannelGetInfo(handle, &info));
    // The channel reports the rate of the file, not that of the output it is converted to.
    QCOMPARE(info.freq, DWORD(rate));
    QVERIFY(ChannelPlay(handle, false));
    QVERIFY(WaitFor([&] { return PositionSeconds(handle) > 0.5; }, 2000));
    const int bin = LoudestBin(handle);
    // Played without conversion, the 22050 Hz file would sound an octave too high, at 2000 Hz,
    // which is bin 186 and not 93.
    QVERIFY2(std::abs(bin - BinOf(ToneHz)) <= 1, qPrintable(QString::number(bin)));
    QVERIFY(WaitFor([&] { return ChannelIsActive(handle) == ActiveStopped; }, 3000));
    // Measured after the end, because the length announced at opening can be replaced by the real
    // one once the stream has run out; streamEndsAtItsRealEnd relies on that.
    QCOMPARE_LT(std::fabs(LengthSeconds(handle) - ToneSeconds), 0.06);
    StreamFree(handle);
}

void TestEngineInterface::fullScaleSineAtABinCentreGivesHalf() {
    // Exactly the centre of bin 100, about 1076.66 Hz. Between two bins the energy would be shared
    // out differently and the exact values below would not hold.
    const double hz = 100.0 * OutputRate / 4096;
    const QString path = dir_->filePath("bin100.wav");
    if (!Fixtures::HaveFfmpeg())
        QSKIP("ffmpeg is needed to make the tone");
    // Float samples at full level keep rounding out of the measurement, and 2 s keeps the tone
    // sounding well past the 0.4 s at which it is measured.
    QVERIFY(Fixtures::EncodeTone(path, Sine(hz, 2, 1.0, 2, "f32")));
    const DWORD handle = OpenLikeThePlayer(path).handle;
    QVERIFY(handle);
    SetConfig(ConfigStreamVolume, 1000);  // the spectrum is of the channel, before the stream volume
    QVERIFY(ChannelPlay(handle, false));
    QVERIFY(WaitFor([&] { return PositionSeconds(handle) > 0.4; }, 2000));
    std::array<float, 2048> magnitudes{};
    QCOMPARE(ChannelGetData(handle, magnitudes.data(), DataFft4096), DWORD(8192));
    QCOMPARE_LT(std::fabs(magnitudes[100] - 0.5f), 0.005f);
    QCOMPARE_LT(std::fabs(magnitudes[99] - 0.25f), 0.005f);  // the Hann window's neighbours
    // For a sine on a bin centre the Hann window spreads energy only to the two bins beside it, so
    // ten bins away almost nothing may be left.
    QCOMPARE_LT(magnitudes[110], 0.001f);
    // This setting belongs to the engine and not to the channel, so it would stay in force for the
    // tests that follow.
    SetConfig(ConfigStreamVolume, 10000);
    StreamFree(handle);
}

void TestEngineInterface::streamEndsAtItsRealEnd_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("startAt");  // seconds
    QTest::addColumn<double>("realEnd");  // seconds the file holds
    QTest::newRow("WAV cut off in the middle of its data") << "cut.wav" << 0.5 << 1.0;
    // Both MP3 files are cut short. Their LAME headers announce the encoder's delay of 576 frames,
    // which with the decoder's 529 is not heard: 1105 frames fewer than the whole frames decoded.
    QTest::newRow("lame_cbr.mp3") << "lame_cbr.mp3" << 0.0 << (17 * 1152 - 1105) / 44100.0;
    // An MPEG-2 Layer III frame holds 576 samples: 196 * 576 - 1105 = 111791, or 5.07 s at 22050
    // Hz. Starting at 4 s leaves about one second to play, within the 3 s wait of the test.
    QTest::newRow("mpeg2.mp3, whose header announces 90 minutes") << "mpeg2.mp3" << 4.0 << (196 * 576 - 1105) / 22050.0;
}

void TestEngineInterface::streamEndsAtItsRealEnd() {
    QFETCH(QString, name);
    QFETCH(double, startAt);
    QFETCH(double, realEnd);
    QString path;
    if (name == "cut.wav") {
        if (!Fixtures::HaveFfmpeg())
            QSKIP("ffmpeg is needed to make the tone");
        path = dir_->filePath(name);
        // The tone is twice as long as the part that is kept, so its header goes on announcing 2 s
        // after the cut.
        QVERIFY(Fixtures::EncodeTone(path, Sine(440, 2 * realEnd, 0.5, 2, "s16")));
        // Keeps a 44-byte header and 1.0 s of stereo 16-bit sound at 4 bytes a frame: 44 + 44100 *
        // 4 = 176444 bytes.
        QVERIFY(QFile::resize(path, 44 + qint64(realEnd * OutputRate) * 4));
    } else {
        path = MakeFile(Source::Shared, name);
        if (path.isEmpty())
            QSKIP("the shared file is not there");
    }
    const DWORD handle = OpenLikeThePlayer(path).handle;
    QVERIFY(handle);
    // Only a lower bound: before the stream has run out, the length may be far more than the file
    // really holds.
    QCOMPARE_GT(LengthSeconds(handle), realEnd - 0.01);  // what the header or the file size tells
    QVERIFY(ChannelSetPosition(handle, ChannelSeconds2Bytes(handle, startAt), PosByte));
    QVERIFY(ChannelPlay(handle, false));
    QVERIFY(WaitFor([&] { return ChannelIsActive(handle) == ActiveStopped; }, 3000));
    // At the end the length must have been corrected to the point really reached, or a position
    // display would stop short of its total.
    QCOMPARE(ChannelGetPosition(handle, PosByte), ChannelGetLength(handle, PosByte));
    // 0.002 s is 88 frames at 44100 Hz, much less than the 1105 frames of delay, so leaving that
    // delay in would be noticed.
    QCOMPARE_LT(std::fabs(LengthSeconds(handle) - realEnd), 0.002);
    // Playing an ended stream ends again at once; a seek back plays on.
    QVERIFY(ChannelPlay(handle, false));
    // The short limit tells an immediate end from a replay: the cut WAV would need a full second
    // if it began again from the start.
    QVERIFY(WaitFor([&] { return ChannelIsActive(handle) == ActiveStopped; }, 500));
    QVERIFY(ChannelSetPosition(handle, 0, PosByte));
    QVERIFY(ChannelPlay(handle, false));
    QVERIFY(WaitFor([&] { return ChannelGetPosition(handle, PosByte) > 0; }, 1000));
    StreamFree(handle);
}

void TestEngineInterface::loopFlagWrapsToTheStart() {
    if (!Fixtures::HaveFfmpeg())
        QSKIP("ffmpeg is needed to make the tone");
    const QString path = dir_->filePath("short.flac");
    QVERIFY(Fixtures::EncodeTone(path, Sine(440, 0.5, 0.5)));
    // Calls the FLAC opener directly to set the flags itself: the same file with and without
    // SampleLoop, everything else equal. UnicodePath goes with the UTF-16 path.
    const DWORD looping = FLAC_StreamCreateFile(false, path.utf16(), 0, 0, SampleLoop | UnicodePath);
    const DWORD once = FLAC_StreamCreateFile(false, path.utf16(), 0, 0, UnicodePath);
    QVERIFY(looping && once);
    QVERIFY(ChannelPlay(looping, false) && ChannelPlay(once, false));
    // Longer than the 0.5 s file but shorter than two passes of it, so the looping channel has
    // wrapped once and the other has ended.
    QTest::qWait(800);
    QCOMPARE(ChannelIsActive(looping), ActivePlaying);
    QCOMPARE_LT(PositionSeconds(looping), 0.45);  // wrapped once, about 0.3 s into the second pass
    QCOMPARE(ChannelIsActive(once), ActiveStopped);
    // FLAC is lossless and adds no padding, so the end is at 22050 / 44100 = 0.5 s and needs no
    // tolerance.
    QCOMPARE(PositionSeconds(once), 0.5);
    StreamFree(looping);
    StreamFree(once);
}

void TestEngineInterface::stopKeepsThePositionAndRestartGoesToTheStart() {
    const QString path = MakeFile(Source::Module, "song.it", int(Fixtures::TrackerFormat::It));
    const DWORD handle = OpenLikeThePlayer(path).handle;
    QVERIFY(handle);
    QVERIFY(!ChannelPause(handle));  // nothing plays yet
    QCOMPARE(ErrorGetCode(), int(ErrorNoPlay));
    QVERIFY(ChannelPlay(handle, false));
    QTest::qWait(400);
    QVERIFY(ChannelStop(handle));
    QCOMPARE(ChannelIsActive(handle), ActiveStopped);
    // The position is read after the stop and compared again 200 ms later, to show that it no
    // longer moves. The bound of 0.3 s leaves some room for a slow start of the output within the
    // 400 ms.
    const double stoppedAt = PositionSeconds(handle);
    QVERIFY(stoppedAt > 0.3);
    QTest::qWait(200);
    QCOMPARE(PositionSeconds(handle), stoppedAt);
    // With false the channel goes on from where it stopped; with true, further down, it goes back
    // to the start first.
    QVERIFY(ChannelPlay(handle, false));
    QVERIFY(WaitFor([&] { return PositionSeconds(handle) > stoppedAt + 0.1; }, 1000));
    QVERIFY(ChannelPlay(handle, true));
    QCOMPARE_LT(PositionSeconds(handle), 0.1);
    MusicFree(handle);
}

void TestEngineInterface::positionsConvertInWholeFrames() {
    if (!Fixtures::HaveFfmpeg())
        QSKIP("ffmpeg is needed to make the tone");
    const QString path = dir_->filePath("mono.wav");
    QVERIFY(Fixtures::EncodeTone(path, Sine(440, 2, 0.5, 1)));
    const DWORD handle = OpenLikeThePlayer(path).handle;
    QVERIFY(handle);
    // 2 s * 44100 frames * 2 bytes = 176400. Positions and lengths are counted in bytes of the
    // channel's own sample format.
    QCOMPARE(ChannelGetLength(handle, PosByte), QWORD(2 * OutputRate * 2));  // 16-bit mono
    QCOMPARE(ChannelSeconds2Bytes(handle, 1.0), QWORD(OutputRate * 2));
    // 0.50001 s is 22050.44 frames, cut to 22050 whole ones, or 44100 bytes. The expression runs
    // from left to right: 44100 / 2 * 2.
    QCOMPARE(ChannelSeconds2Bytes(handle, 0.50001), QWORD(OutputRate / 2 * 2));
    QCOMPARE(ChannelBytes2Seconds(handle, OutputRate * 2), 1.0);
    QCOMPARE(ChannelGetPosition(handle, PosByte), QWORD(0));
    // The end itself is a valid place to seek to. One frame beyond it, 2 bytes in 16-bit mono, is
    // refused.
    QVERIFY(ChannelSetPosition(handle, ChannelGetLength(handle, PosByte), PosByte));
    QVERIFY(!ChannelSetPosition(handle, ChannelGetLength(handle, PosByte) + 2, PosByte));
    QCOMPARE(ErrorGetCode(), int(ErrorPosition));
    StreamFree(handle);
}

// Freed, invented and other-kind handles: every operation fails quietly with the handle error.
void TestEngineInterface::staleAndForeignHandlesAreHarmless() {
    const QString modulePath = MakeFile(Source::Module, "song.xm", int(Fixtures::TrackerFormat::Xm));
    const QString streamPath = dir_->filePath("silence.mp1");
    QVERIFY(Fixtures::WriteSilentLayer1(streamPath, OutputRate, 100));
    const DWORD music = OpenLikeThePlayer(modulePath).handle;
    const DWORD stream = OpenLikeThePlayer(streamPath).handle;
    // Streams and modules are passed to the same Channel functions, so a number may not stand for
    // one of each at the same time.
    QVERIFY(music && stream && music != stream);

    // Each free function takes only its own kind. A refusal must not touch the channel, which the
    // two ChannelPlay calls below confirm.
    QVERIFY(!StreamFree(music));
    QCOMPARE(ErrorGetCode(), int(ErrorHandle));
    QVERIFY(!MusicFree(stream));
    QVERIFY(ChannelPlay(music, false) && ChannelPlay(stream, false));  // both still alive

    const DWORD freedStream = OpenLikeThePlayer(streamPath).handle;
    QVERIFY(StreamFree(freedStream));
    const DWORD freedMusic = OpenLikeThePlayer(modulePath).handle;
    QVERIFY(MusicFree(freedMusic));
    // Set on a live stream before the loop, to be used once more after that stream has been freed.
    const HFX effect = ChannelSetFX(stream, FxParamEq, 0);
    QVERIFY(effect);

    // Zero, two handles that were valid until freed, and two numbers that were never given out.
    // The freed ones matter most, since a player can easily hold on to one after changing tracks.
    for (const DWORD handle : {0u, freedStream, freedMusic, 0x12345678u, 0xFFFFFFFFu}) {
        QVERIFY(!StreamFree(handle));
        QVERIFY(!MusicFree(handle));
        QVERIFY(!ChannelPlay(handle, false));
        QVERIFY(!ChannelPause(handle));
        QVERIFY(!ChannelStop(handle));
        // There is no separate answer for a bad handle here: a freed or unknown channel looks the
        // same as a stopped one.
        QCOMPARE(ChannelIsActive(handle), ActiveStopped);
        QCOMPARE(ChannelGetLength(handle, PosByte), QWORD(-1));
        QCOMPARE(ChannelGetPosition(handle, PosByte), QWORD(-1));
        // The failure value of one call is passed straight into the next, and must come out as
        // -1.0 and not as a huge number of seconds.
        QCOMPARE(ChannelBytes2Seconds(handle, ChannelGetPosition(handle, PosByte)), -1.0);
        QCOMPARE(ChannelSeconds2Bytes(handle, 1.0), QWORD(-1));
        QVERIFY(!ChannelSetPosition(handle, 0, PosByte));
        QVERIFY(!ChannelSetAttribute(handle, AttribPan, 0.5f));
        float value = 0;
        QVERIFY(!ChannelGetAttribute(handle, AttribFreq, &value));
        ChannelInfo info;
        QVERIFY(!ChannelGetInfo(handle, &info));
        QCOMPARE(ChannelSetFX(handle, FxParamEq, 0), 0u);
        std::array<float, 2048> fft{};
        QCOMPARE(ChannelGetData(handle, fft.data(), DataFft4096), DWORD(-1));
        QCOMPARE(QByteArray(TagsRead(handle, "%TITL")), QByteArray());
        // Checked once for each handle, after the whole series, so it sees the error that stands
        // when the last call is done.
        QCOMPARE(ErrorGetCode(), int(ErrorHandle));
    }
    ParamEq parameters;
    QVERIFY(!FXSetParameters(0, &parameters));
    QVERIFY(StreamFree(stream));
    // Freeing a channel also ends its effects, so the effect handle has to fail although FXStop or
    // the like was never called for it.
    QVERIFY(!FXSetParameters(effect, &parameters));  // its channel is gone
    QVERIFY(!FXGetParameters(effect, &parameters));
    QCOMPARE(ErrorGetCode(), int(ErrorHandle));
    // The module was not touched by the failed calls or by the freeing of the stream. It is opened
    // with the loop flag, so its short length does not end it.
    QCOMPARE(ChannelIsActive(music), ActivePlaying);
    QVERIFY(MusicFree(music));
}

void TestEngineInterface::effectParameters() {
    const QString path = MakeFile(Source::Module, "song.s3m", int(Fixtures::TrackerFormat::S3m));
    const DWORD handle = OpenLikeThePlayer(path).handle;
    QVERIFY(handle);
    QCOMPARE(ChannelSetFX(handle, 3, 0), 0u);
    QCOMPARE(ErrorGetCode(), int(ErrorIllegalType));
    const HFX first = ChannelSetFX(handle, FxParamEq, 0);
    const HFX second = ChannelSetFX(handle, FxParamEq, 0);
    // The same type and priority twice still gives two separate effects, so an equalizer can put
    // several bands on one channel.
    QVERIFY(first && second && first != second);

    const ParamEq set{18000, 12, -10};
    QVERIFY(FXSetParameters(first, &set));
    ParamEq read;
    QVERIFY(FXGetParameters(first, &read));
    QCOMPARE(read.fCenter, set.fCenter);
    QCOMPARE(read.fBandwidth, set.fBandwidth);
    QCOMPARE(read.fGain, set.fGain);
    // Setting the first band must not have changed the second.
    QVERIFY(FXGetParameters(second, &read));
    QCOMPARE(read.fGain, 0.0f);  // a new band is neutral

    // Each entry has one value out of range: a centre too high, a bandwidth too small, a gain too
    // large and a centre of zero.
    for (const ParamEq& bad : {ParamEq{30000, 12, 0}, ParamEq{1000, 0.5f, 0}, ParamEq{1000, 12, 16}, ParamEq{0, 12, 0}}) {
        QVERIFY(!FXSetParameters(first, &bad));
        QCOMPARE(ErrorGetCode(), int(ErrorIllegalParam));
    }
    // A refused call must leave the effect as it was, so the centre is still 18000.
    QVERIFY(FXGetParameters(first, &read));
    QCOMPARE(read.fCenter, set.fCenter);
    MusicFree(handle);
}

void TestEngineInterface::tagsReadTheTenFields() {
    if (!Fixtures::HaveFfmpeg())
        QSKIP("ffmpeg is needed to tag the file");
    const QString plain = dir_->filePath("plain.flac");
    QVERIFY(Fixtures::EncodeTone(plain, Sine(440, 0.5, 0.5)));
    const QString tagged = dir_->filePath("tagged.flac");
    // Same order as `codes` below, because the two are compared index by index. The Cyrillic title
    // checks that text comes through as UTF-8.
    const QStringList fields{"TITLE=Песня", "ARTIST=Artist", "ALBUM=Album",    "GENRE=Rock",  "DATE=1999",
                             "DESCRIPTION=Note", "TRACKNUMBER=7", "COMPOSER=Composer", "SUBTITLE=Sub", "DISCNUMBER=2"};
    QStringList arguments{"-v", "error", "-y", "-i", plain};
    for (const QString& field : fields)
        arguments << "-metadata" << field;
    // Copies the audio without encoding it again, so the tagged file differs from the plain one in
    // its metadata only.
    arguments << "-c" << "copy" << tagged;
    QCOMPARE(QProcess::execute(QStandardPaths::findExecutable("ffmpeg"), arguments), 0);

    const DWORD handle = OpenLikeThePlayer(tagged).handle;
    QVERIFY(handle);
    const char* codes[] = {"%TITL", "%ARTI", "%ALBM", "%GNRE", "%YEAR", "%CMNT", "%TRCK", "%COMP", "%SUBT", "%DISC"};
    // section('=', 1) takes what follows the first equals sign: "DATE=1999" gives "1999".
    for (int i = 0; i < 10; ++i)
        QCOMPARE(QString::fromUtf8(TagsRead(handle, codes[i])), fields[i].section('=', 1));
    // Several codes may stand in one format string, and the characters between them are kept as
    // they are.
    QCOMPARE(QByteArray(TagsRead(handle, "[%ARTI - %TITL]")), QStringLiteral("[Artist - Песня]").toUtf8());
    StreamFree(handle);

    const DWORD untagged = OpenLikeThePlayer(plain).handle;
    // A missing field gives empty text, not the code itself or a placeholder.
    for (const char* code : codes)
        QCOMPARE(QByteArray(TagsRead(untagged, code)), QByteArray());
    StreamFree(untagged);

    const QString modulePath = dir_->filePath("titled.it");
    // A module has no tag block like that of the FLAC file; its title comes from the module's own
    // header and is read through the same code.
    QVERIFY(Fixtures::WriteTrackerModule(modulePath, Fixtures::TrackerFormat::It, Song(440, 1, "Module title")));
    const DWORD music = OpenLikeThePlayer(modulePath).handle;
    QCOMPARE(QByteArray(TagsRead(music, "%TITL")), QByteArray("Module title"));
    MusicFree(music);
}

void TestEngineInterface::openFilesAreLocked() {
    const QString path = MakeFile(Source::Module, "song.mod", int(Fixtures::TrackerFormat::Mod));
    // Shows that the fixture has closed the file after writing it, so the lock found below must
    // come from the open channel.
    QVERIFY(!ModAPI::IsFileLocked(path));
    const DWORD handle = OpenLikeThePlayer(path).handle;
    QVERIFY(handle);
    QVERIFY(ModAPI::IsFileLocked(path));
    MusicFree(handle);
    // The lock has to go with the channel, or the file could not be renamed or deleted after
    // playing.
    QVERIFY(!ModAPI::IsFileLocked(path));
}

QTEST_GUILESS_MAIN(TestEngineInterface)
#include "tst_engine_interface.moc"
