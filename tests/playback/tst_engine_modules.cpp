// The engine's modules as it finds them in a plug-in folder: the real MPEG audio, FFmpeg and SDL
// output modules, a tracker module that is not a library at all and a tag reader that is another
// program's library. Files of the damaged modules' kinds are refused with ErrorNotAvailable, tags
// read as empty, and the working modules still play, each the files that are its own, through
// SDL's output loaded from the folder.

#include "EngineTestSupport.h"
#include "FixtureFile.h"
#include "Fixtures.h"

#include <QFile>
#include <QTemporaryDir>

using namespace EngineTest;
using namespace modBass;

class TestEngineModules : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void damagedModulesOpenNothing();
    void workingModulesPlayBesideThem_data();
    void workingModulesPlayBesideThem();

private:
    QTemporaryDir folder_;
    QString song_;
};

void TestEngineModules::initTestCase() {
    if (!Fixtures::HaveFfmpeg())
        QSKIP("ffmpeg is needed to write the tone");
    const QString plugIns = folder_.filePath("PlugIns");
    QVERIFY(QDir().mkpath(plugIns));
    for (const char* module : {"libZarnoMpg123.so", "libZarnoFfmpeg.so", "libZarnoSdlOutput.so"})
        QVERIFY(QFile::copy(ZARNO_PROGRAM_DIR "/PlugIns/" + QString::fromLatin1(module), plugIns + '/' + module));
    QVERIFY(Fixtures::WriteFixtureFile(plugIns + "/libZarnoOpenmpt.so", QByteArray("\x7f" "ELF", 4) + QByteArray(4096, '\xAB')));
    QVERIFY(QFile::copy(ZARNO_PROGRAM_DIR "/PlugIns/libKestrum.so", plugIns + "/libZarnoTaglib.so"));
    qputenv("ZARNO_PLUGINS_DIR", plugIns.toUtf8());

    for (const char* name : {"tone.mp3", "tone.mp2", "tone.ogg"})
        QVERIFY(Fixtures::EncodeTone(folder_.filePath(name), Fixtures::ToneSpec{}));
    song_ = folder_.filePath("song.xm");
    QVERIFY(Fixtures::WriteTrackerModule(song_, Fixtures::TrackerFormat::Xm, {}));
    QVERIFY(Init(-1, 44100, 0, nullptr, nullptr));
}

void TestEngineModules::cleanupTestCase() { Free(); }

void TestEngineModules::damagedModulesOpenNothing() {
    for (int attempt = 0; attempt < 2; ++attempt) {  // the second finds the verdict of the first
        QCOMPARE(OpenWith(Music, song_), DWORD{0});
        QCOMPARE(ErrorGetCode(), int(ErrorNotAvailable));
    }
    QCOMPARE(OpenLikeThePlayer(song_).handle, DWORD{0});
}

void TestEngineModules::workingModulesPlayBesideThem_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<DWORD>("type");
    QTest::newRow("MP3, by libmpg123") << "tone.mp3" << DWORD(CtypeMp3);
    QTest::newRow("MP2, by libmpg123") << "tone.mp2" << DWORD(CtypeMp2);
    QTest::newRow("Ogg Vorbis, by FFmpeg") << "tone.ogg" << DWORD(CtypeOgg);
}

void TestEngineModules::workingModulesPlayBesideThem() {
    QFETCH(QString, name);
    QFETCH(DWORD, type);
    const DWORD handle = OpenWith(General, folder_.filePath(name), false);
    QVERIFY(handle != 0);
    ChannelInfo info;
    QVERIFY(ChannelGetInfo(handle, &info));
    QCOMPARE(info.ctype, type);
    QCOMPARE(QString::fromUtf8(TagsRead(handle, "[%TITL|%ARTI]")), QStringLiteral("[|]"));
    QCOMPARE(ErrorGetCode(), int(ErrorOk));
    QVERIFY(ChannelPlay(handle, true));
    QVERIFY(WaitFor([&] { return PositionSeconds(handle) > 0.2; }, 3000));
    QVERIFY(StreamFree(handle));
}

QTEST_GUILESS_MAIN(TestEngineModules)
#include "tst_engine_modules.moc"
