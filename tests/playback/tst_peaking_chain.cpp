// The equalizer chain's two code paths must filter alike: the wide wavefront is checked against
// the portable frame-by-frame path on the same bands and signal, over several consecutive blocks
// so the filters' memory is carried across calls, with blocks shorter than the chain included.

#include "PeakingEq.h"

#include <QTest>
#include <random>
#include <vector>

class TestPeakingChain : public QObject {
    Q_OBJECT
private slots:
    void widePathMatchesPortable_data();
    void widePathMatchesPortable();
};

namespace {

std::vector<PeakingEq> MakeBands(int count, int neutralEvery, std::mt19937& random) {
    std::uniform_real_distribution<float> centre(40.0f, 20000.0f), width(1.0f, 36.0f), gain(-15.0f, 15.0f);
    std::vector<PeakingEq> bands(count);
    for (int i = 0; i < count; ++i) {
        const bool neutral = neutralEvery > 0 && i % neutralEvery == 0;
        bands[i].Configure({centre(random), width(random), neutral ? 0.0f : gain(random)}, 44100);
    }
    return bands;
}

}  // namespace

void TestPeakingChain::widePathMatchesPortable_data() {
    QTest::addColumn<int>("bands");
    QTest::addColumn<int>("neutralEvery");  // every n-th band at 0 dB (skipped); 0 for none
    QTest::addColumn<int>("blockFrames");
    QTest::newRow("one band, one frame") << 1 << 0 << 1;
    QTest::newRow("two bands, three frames") << 2 << 0 << 3;
    QTest::newRow("sixteen bands, device blocks") << 16 << 0 << 1024;
    QTest::newRow("sixteen bands, blocks shorter than the chain") << 16 << 0 << 5;
    QTest::newRow("odd chain after skipping neutral bands") << 16 << 5 << 333;
    QTest::newRow("longest chain") << PeakingEq::MaxChain << 7 << 100;
}

void TestPeakingChain::widePathMatchesPortable() {
    if (!PeakingEq::WideAvailable())
        QSKIP("this processor has no AVX2 and FMA");
    QFETCH(int, bands);
    QFETCH(int, neutralEvery);
    QFETCH(int, blockFrames);
    std::mt19937 random(bands * 1000 + blockFrames);
    std::vector<PeakingEq> portable = MakeBands(bands, neutralEvery, random);
    std::vector<PeakingEq> wide = portable;
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    double largestDifference = 0, largestSample = 0;
    for (int block = 0; block < 6; ++block) {
        std::vector<float> signal(blockFrames * 2);
        for (float& s : signal)
            s = sample(random);
        std::vector<float> viaWide = signal;
        PeakingEq::ProcessChain(portable.data(), bands, signal.data(), blockFrames, PeakingEq::Path::Portable);
        PeakingEq::ProcessChain(wide.data(), bands, viaWide.data(), blockFrames, PeakingEq::Path::Wide);
        for (size_t i = 0; i < signal.size(); ++i) {
            largestDifference = std::max(largestDifference, double(std::abs(signal[i] - viaWide[i])));
            largestSample = std::max(largestSample, double(std::abs(signal[i])));
        }
    }
    QVERIFY(largestSample > 0.1);  // the chain passed a signal, not silence
    // Both paths compute in double precision; only the fused multiply-adds round differently.
    QVERIFY2(largestDifference <= 1e-5 * std::max(1.0, largestSample), qPrintable(QString::number(largestDifference)));
}

QTEST_APPLESS_MAIN(TestPeakingChain)
#include "tst_peaking_chain.moc"
