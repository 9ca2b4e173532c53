// The equalizer and the analyser inside the real main window: what the start reads and the close
// writes in the settings order, and the analyser's first frame over the start picture.

#include "EntryRoutine.h"
#include "Equalizer.h"
#include "INI.h"
#include "LevelIndicator.h"
#include "MainWindowLifecycle.h"
#include "PictureBox.h"
#include "SpectrumDisplay.h"
#include "TempProgramFolder.h"
#include "StartedWindow.h"
#include "frmMainCentr.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

namespace {
// Reads the settings file itself, so it shows what was really written; the fallback "<absent>"
// tells a key that was never written from one stored as 0.
QString setting(const QString& section, const QString& key) {
    return INI::ReadSetting(ProgramFolder::SettingsPath(), section, key, QStringLiteral("<absent>"));
}
}  // namespace

class TestEqAnalyserWindow : public QObject {
    Q_OBJECT
private slots:
    void knobsComeFromTheSettingsAndGoBackAtClose();
    void switchedOffAtStartKeepsNothingAtClose();
    void analyserStartsFromItsStoredGradientAndClearsTheName();
};

void TestEqAnalyserWindow::knobsComeFromTheSettingsAndGoBackAtClose() {
    TempProgramFolder folder;
    // The settings must be on disk before the window is created, because the start reads them.
    // Knob 5 has no key here and so shows the position used without one, 1820.
    QVERIFY(TempProgramFolder::WriteSettings("[fx]\r\nxx=1\r\nx2=1500\r\nx14=2000\r\n"));
    auto window = CreateShownMainWindow();
    QVERIFY(window);
    Equalizer& eq = window->Eq();
    QVERIFY(eq.IsOn());
    QCOMPARE(eq.KnobTop(2), 1500);
    QCOMPARE(eq.KnobTop(14), 2000);
    QCOMPARE(eq.KnobTop(5), 1820);

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 10), QPointF(), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent delivers the press before it returns, so the new position can be checked at once,
    // without running the event loop.
    QApplication::sendEvent(eq.EPolz[5], &press);  // 1440 + 150 - 90
    QCOMPARE(eq.KnobTop(5), 1500);
    window->close();
    QCOMPARE(setting("fx", "x5"), QStringLiteral("1500"));
    QCOMPARE(setting("fx", "x2"), QStringLiteral("1500"));
    QCOMPARE(setting("fx", "x14"), QStringLiteral("2000"));
    // Knob 0 was neither in the file nor moved: the close writes untouched knobs too.
    QCOMPARE(setting("fx", "x0"), QStringLiteral("1820"));
}

void TestEqAnalyserWindow::switchedOffAtStartKeepsNothingAtClose() {
    TempProgramFolder folder;
    QVERIFY(TempProgramFolder::WriteSettings("[fx]\r\nxx=0\r\n"));
    auto window = CreateShownMainWindow();
    QVERIFY(window);
    QVERIFY(!window->Eq().IsOn());
    QVERIFY(!window->Eq().EPolz[9]->isEnabled());
    window->close();
    // The same key gets 1820 at close when the equalizer is on, so its absence here comes from the
    // switched-off state.
    QCOMPARE(setting("fx", "x0"), QStringLiteral("<absent>"));
    QCOMPARE(setting("fx", "xx"), QStringLiteral("0"));
}

void TestEqAnalyserWindow::analyserStartsFromItsStoredGradientAndClearsTheName() {
    TempProgramFolder folder;
    QVERIFY(TempProgramFolder::WriteSettings("[Board]\r\nEfect=2\r\n"));
    auto window = CreateShownMainWindow();
    QVERIFY(window);
    SpectrumDisplay& analyser = window->Analyser();
    QVERIFY(analyser.grad == analyser.ImageP[2]);
    QCOMPARE(analyser.Label9->Level(), 0);

    // "ZARNO" in 515151 is on the board until the first frame.
    const auto nameShown = [&] {
        const QImage& canvas = window->Board->Canvas();
        // One pixel of exactly this opaque colour is enough; columns stop at the board's width,
        // rows at the canvas's height.
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < window->Board->width(); ++x)
                if (canvas.pixel(x, y) == 0xFF515151)
                    return true;
        return false;
    };
    // Without this check the wait below would also pass if the name had never been drawn.
    QVERIFY(nameShown());
    window->StartAnalyser();
    // The macro runs the event loop while it polls, which lets the timer draw a frame.
    QTRY_VERIFY_WITH_TIMEOUT(!nameShown(), 1000);
    window->close();
    // The reference is used after the close, so the window object must outlive it.
    QVERIFY(!analyser.tmrSpectrum->isActive());
}

QTEST_MAIN(TestEqAnalyserWindow)
#include "tst_eq_analyser_window.moc"
