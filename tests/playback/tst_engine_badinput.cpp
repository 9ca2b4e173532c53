// Damaged and hostile input: the shared corpus of broken files, an empty file, a folder, a missing
// path and text dressed as audio, opened without the loop flag. Each opener refuses with an error code or the stream plays and
// ends; no call may take longer than 2 s or grow the process by more than a small file's worth.

#include "EngineTestSupport.h"
#include "Fixtures.h"
#include "Utf8Text.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

using namespace EngineTest;
using namespace modBass;

namespace {

constexpr qint64 CallLimitMs = 2000;
constexpr long GrowthLimitKb = 64 * 1024;

long PeakMemoryKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs `call`, failing the test when it takes longer than the limit.
template <typename Call>
auto Bounded(const char* what, Call call) {
    QElapsedTimer timer;
    timer.start();
    auto result = call();
    if (timer.elapsed() > CallLimitMs)
        qWarning("%s took %lld ms", what, timer.elapsed());
    [&] { QCOMPARE_LE(timer.elapsed(), CallLimitMs); }();
    return result;
}

bool KnownError(int code) {
    return code == ErrorFileOpen || code == ErrorFileForm || code == ErrorFormat || code == ErrorCodec ||
           code == ErrorMemory;
}

}  // namespace

class TestEngineBadInput : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void refusedOrPlaysAndEnds_data();
    void refusedOrPlaysAndEnds();

private:
    QTemporaryDir dir_;
};

void TestEngineBadInput::initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(Init(-1, 44100, 0, nullptr, nullptr));
}

void TestEngineBadInput::cleanupTestCase() { Free(); }

void TestEngineBadInput::refusedOrPlaysAndEnds_data() {
    QTest::addColumn<QString>("path");
    const QDir bad(QStringLiteral(ZARNO_FIXTURES_DIR "/bad"));
    for (const QString& name : bad.entryList(QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(name)) << bad.filePath(name);

    const auto make = [&](const QString& name, const QByteArray& content) {
        QFile file(dir_.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        return file.fileName();
    };
    const QByteArray text = "Это не музыка, а список покупок: хлеб, молоко.\n";
    QTest::newRow("zero bytes") << make("empty.mp3", {});
    for (const char* extension : {"mp3", "flac", "ogg", "wma", "ape", "it", "mo3"})
        QTest::newRow(qPrintable(QStringLiteral("text as .%1").arg(extension)))
            << make(QStringLiteral("notes.%1").arg(extension), text.repeated(200));
    // From fuzzing the tag reader: a composer frame of an unknown text encoding (0xFF) before a
    // playable stream.
    const QString silent = dir_.filePath(QStringLiteral("silent.mp1"));
    QFile stream(silent);
    if (Fixtures::WriteSilentLayer1(silent, 44100, 40) && stream.open(QIODevice::ReadOnly))
        QTest::newRow("a tag text that is not UTF-8")
            << make("not-utf8.mp3", QByteArray::fromHex("4944330400000000001054434f4d000000063000fffeffffff4f") +
                                        stream.readAll());
    QDir(dir_.path()).mkdir(QStringLiteral("folder.mp3"));
    QTest::newRow("a folder") << dir_.filePath(QStringLiteral("folder.mp3"));
    QTest::newRow("missing") << dir_.filePath(QStringLiteral("missing.mp3"));
}

void TestEngineBadInput::refusedOrPlaysAndEnds() {
    QFETCH(QString, path);
    const long memoryBefore = PeakMemoryKb();
    DWORD handle = 0;
    for (int opener = General; opener < NoOpener && !handle; ++opener) {
        handle = Bounded("open", [&] { return OpenWith(Opener(opener), path, false); });
        if (!handle)
            QVERIFY2(KnownError(ErrorGetCode()), qPrintable(QString::number(ErrorGetCode())));
    }
    if (handle) {
        ChannelInfo info;
        QVERIFY(ChannelGetInfo(handle, &info));
        QVERIFY(info.freq > 0 && info.chans > 0);
        const QByteArray tags = Bounded("tags", [&] { return QByteArray(TagsRead(handle, "%TITL%ARTI%COMP")); });
        QVERIFY(IsUtf8(tags));  // whatever the tag held
        QVERIFY(ChannelPlay(handle, false));
        // Play a moment, then go on from just before the announced end: the stream must end.
        QTest::qWait(200);
        std::array<float, 2048> fft{};
        QCOMPARE(ChannelGetData(handle, fft.data(), DataFft4096), DWORD(sizeof fft));
        for (float magnitude : fft)
            QVERIFY(std::isfinite(magnitude));
        const double length = LengthSeconds(handle);
        QVERIFY(length >= 0);
        Bounded("seek", [&] {
            return ChannelSetPosition(handle, ChannelSeconds2Bytes(handle, std::max(0.0, length - 0.2)), PosByte);
        });
        QVERIFY(ChannelPlay(handle, false));  // again, in case it had already ended
        QVERIFY2(WaitFor([&] { return ChannelIsActive(handle) == ActiveStopped; }, 2000),
                 qPrintable(QString::number(PositionSeconds(handle))));
        QCOMPARE(ChannelGetPosition(handle, PosByte), ChannelGetLength(handle, PosByte));
        Bounded("free", [&] {
            FreeLikeThePlayer(handle);
            return 0;
        });
    }
    QCOMPARE_LE(PeakMemoryKb() - memoryBefore, GrowthLimitKb);
}

QTEST_GUILESS_MAIN(TestEngineBadInput)
#include "tst_engine_badinput.moc"
