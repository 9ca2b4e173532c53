// The samples the spectrum reads: the 4096 that end a given lag before the newest, so that the
// spectrum shows what the device sounds now and not the period it was just handed.

#include "HeardHistory.h"

#include <QTest>

#include <array>
#include <memory>
#include <vector>

namespace {

// Appends `frames` stereo frames whose mono mix is `level`.
void AppendLevel(HeardHistory& history, int frames, float level) {
    const std::vector<float> stereo(std::size_t(frames) * 2, level);
    history.Append(stereo.data(), frames);
}

}  // namespace

class TestHeardHistory : public QObject {
    Q_OBJECT

private slots:
    void readsTheWindowEndingLagSamplesBack_data();
    void readsTheWindowEndingLagSamplesBack();
};

void TestHeardHistory::readsTheWindowEndingLagSamplesBack_data() {
    QTest::addColumn<int>("lag");
    QTest::addColumn<int>("olderSamples");  // how many of the window come from the older block
    QTest::newRow("no lag: the newest") << 0 << 0;
    QTest::newRow("half a window back") << 2048 << 2048;
    QTest::newRow("a whole window back") << 4096 << 4096;
    QTest::newRow("a negative lag reads the newest") << -5 << 0;
    QTest::newRow("a lag past the kept samples stops at the oldest") << 100000 << 4096;
}

void TestHeardHistory::readsTheWindowEndingLagSamplesBack() {
    QFETCH(int, lag);
    QFETCH(int, olderSamples);
    auto history = std::make_unique<HeardHistory>();
    AppendLevel(*history, 3000, 0.1f);  // wrapped over by what follows
    AppendLevel(*history, HeardHistory::MaxLag, 0.25f);
    AppendLevel(*history, 1000, 0.75f);  // appended in two calls, as periods arrive
    AppendLevel(*history, HeardHistory::Size - 1000, 0.75f);
    std::array<float, HeardHistory::Size> window{};
    history->CopyTo(window, lag);
    for (int i = 0; i < HeardHistory::Size; ++i)
        QCOMPARE(window[i], i < olderSamples ? 0.25f : 0.75f);
}

QTEST_APPLESS_MAIN(TestHeardHistory)
#include "tst_heard_history.moc"
