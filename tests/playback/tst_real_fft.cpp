// The spectrum's transform against the definition of the discrete Fourier transform, summed in
// double precision, on seeded noise of every size from the smallest to the analyser's.

#include "RealFft.h"

#include <QTest>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

namespace {

std::vector<std::complex<double>> DirectTransform(const std::vector<float>& input) {
    const std::size_t n = input.size();
    std::vector<std::complex<double>> bins(n / 2 + 1);
    for (std::size_t k = 0; k < bins.size(); ++k)
        for (std::size_t t = 0; t < n; ++t)
            bins[k] += double(input[t]) * std::polar(1.0, -2.0 * std::numbers::pi * double((k * t) % n) / double(n));
    return bins;
}

}  // namespace

class TestRealFft : public QObject {
    Q_OBJECT

private slots:
    void matchesTheDefinition_data();
    void matchesTheDefinition();
};

void TestRealFft::matchesTheDefinition_data() {
    QTest::addColumn<int>("size");
    for (int size : {2, 4, 8, 64, 4096})
        QTest::newRow(qPrintable(QString::number(size))) << size;
}

void TestRealFft::matchesTheDefinition() {
    QFETCH(int, size);
    std::mt19937 random(size);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    std::vector<float> input(std::size_t(size), 0.0f);
    for (float& value : input)
        value = sample(random);

    RealFft fft(size);
    std::vector<std::complex<float>> bins(std::size_t(size / 2 + 1));
    fft.Transform(input.data(), bins.data());
    const std::vector<std::complex<double>> expected = DirectTransform(input);
    // Noise of unit amplitude gives bins of about sqrt(size); float rounding stays far below 1e-4 of that.
    const double tolerance = 1e-4 * std::sqrt(double(size)) * std::log2(double(size));
    for (std::size_t k = 0; k < bins.size(); ++k) {
        const double error = std::abs(std::complex<double>(bins[k]) - expected[k]);
        QVERIFY2(error < tolerance, qPrintable(QStringLiteral("bin %1: error %2").arg(k).arg(error)));
    }
}

QTEST_APPLESS_MAIN(TestRealFft)
#include "tst_real_fft.moc"
