// The analyser on a real window: bar heights and falling markers from FFT magnitudes, frames drawn
// into the real board (clipping, the wide-board cap, the overlay's place, the level indicator),
// the gradient cycle and its setting, the timer following the window, and a frame of a real tone.

#include "EngineTestSupport.h"
#include "Fixtures.h"
#include "INI.h"
#include "LevelIndicator.h"
#include "PanelHost.h"
#include "ProgramArt.h"
#include "SpectrumDisplay.h"

#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <limits>
#include <random>
#include <utility>

using namespace EngineTest;

namespace {
constexpr QRgb Background = 0xFF171A1A;
constexpr int BoardHeight = 76;

using Magnitudes = std::array<float, SpectrumBars::Bins>;

Magnitudes uniform(float magnitude) {
    Magnitudes m;
    m.fill(magnitude);
    return m;
}

// Magnitude that gives a bar of `height` pixels.
float magnitudeFor(int height) { return float(std::pow(height / 126.0, 2)); }

// Row of the highest pixel of column `x` that is not the board's background; BoardHeight if none.
int topmostPainted(const QImage& canvas, int x) {
    for (int y = 0; y < BoardHeight; ++y)
        if (canvas.pixel(x, y) != Background)
            return y;
    return BoardHeight;
}

// Rows of column `x` that hold anything but the board's background.
int paintedRows(const QImage& canvas, int x) {
    int rows = 0;
    for (int y = 0; y < BoardHeight; ++y)
        rows += canvas.pixel(x, y) != Background;
    return rows;
}

// Leftmost column that holds anything but background.
int leftmostPainted(const QImage& canvas, int width) {
    for (int x = 0; x < width; ++x)
        if (topmostPainted(canvas, x) < BoardHeight)
            return x;
    return width;
}

// The brightest colour (0xRRGGBB) on the first `width` columns of the board.
uint brightestIn(const QImage& canvas, int width) {
    QRgb brightest = 0;
    for (int y = 0; y < BoardHeight; ++y)
        for (int x = 0; x < width; ++x)
            if (qGray(canvas.pixel(x, y)) > qGray(brightest))
                brightest = canvas.pixel(x, y);
    return brightest & 0xFFFFFF;
}

// What the shown window has on the screen over `area` of its `widget`.
QImage onScreen(QWidget& widget, const QRect& area) {
    QWidget* window = widget.window();
    const QRect inWindow = area.translated(widget.mapTo(window, QPoint(0, 0)));
    return window->screen()->grabWindow(window->winId(), inWindow.x(), inWindow.y(), inWindow.width(),
                                        inWindow.height()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The part of a widget its paint events covered.
struct PaintedArea : QObject {
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

QString storedGradient() {
    return INI::ReadSetting(ProgramFolder::SettingsPath(), QStringLiteral("Board"), QStringLiteral("Efect"),
                            QStringLiteral("<absent>"));
}

// A shown panel host with its analyser.
struct Analyser {
    PanelHost host;
    SpectrumDisplay display{*host.Board, host.window, host.state, *host.Mscloll1};

    explicit Analyser(int boardWidth = 887) : host(boardWidth) {
        display.SetSpectrumWidth(boardWidth);
        host.window.show();
    }
    const QImage& canvas() { return host.Board->Canvas(); }
    void draw(const Magnitudes& m) { display.DrawFrame(m.data()); }
};

// A shown analyser whose frames report the part of the board they repainted.
struct WatchedAnalyser : Analyser {
    PaintedArea area;

    explicit WatchedAnalyser(int boardWidth) : Analyser(boardWidth) { host.Board->installEventFilter(&area); }
    QRegion drawAndAwaitPaint(const Magnitudes& m) {
        area.painted = QRegion();
        draw(m);
        // The window's update request comes through a timer.
        static_cast<void>(QTest::qWaitFor([&] { return !area.painted.isEmpty(); }, 250));  // or nothing came
        return area.painted;
    }
};
}  // namespace

class TestSpectrumDisplay : public QObject {
    Q_OBJECT
private slots:
    void barHeightOfAMagnitude_data();
    void barHeightOfAMagnitude();
    void widthsAndBarCount_data();
    void widthsAndBarCount();
    void silentFramesLetMarkersFallFasterUntilTheyReset();
    void loudBarKeepsItsMarkerThreePixelsAbove();
    void boardOf887PixelsClipsTheLastBars();
    void boardWiderThanTheArraysDrawsTheirBarsOnly();
    void sixClicksCycleTheGradientsAndStoreThem();
    void storedGradientAtStart_data();
    void storedGradientAtStart();
    void overlayStartsFifteenPixelsLeftPerCharacter();
    void firstFrameClearsTheStartPicture();
    void framesRepaintOnlyTheRowsThatChange();
    void framesRepaintEveryPixelTheyChange();
    void changedPartIsBandedAsQtKeepsRegions();
    void levelIndicatorFollowsTheLastBar();
    void timerRunsOnlyWhileTheWindowIsShown();
    void toneStandsHighestAtItsBin();
};

void TestSpectrumDisplay::barHeightOfAMagnitude_data() {
    QTest::addColumn<float>("magnitude");
    QTest::addColumn<int>("height");
    QTest::newRow("silence") << 0.0f << 0;
    QTest::newRow("full-scale sine") << 0.5f << 89;
    QTest::newRow("quarter") << 0.25f << 63;
    QTest::newRow("one") << 1.0f << 126;
    QTest::newRow("rounds up") << 0.01f << 13;  // 12.6
    QTest::newRow("negative") << -0.5f << 0;
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 0;
    QTest::newRow("infinite") << std::numeric_limits<float>::infinity() << 16000;
}

void TestSpectrumDisplay::barHeightOfAMagnitude() {
    QFETCH(float, magnitude);
    QFETCH(int, height);
    QCOMPARE(SpectrumBars::BarHeight(magnitude), height);
}

void TestSpectrumDisplay::widthsAndBarCount_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("spectrumWidth");
    QTest::addColumn<int>("bars");
    QTest::newRow("design board") << 887 << 885 << 221;
    QTest::newRow("narrow") << 14 << 0 << 0;
    QTest::newRow("negative") << -40 << -30 << 0;
    QTest::newRow("largest the arrays hold") << 4100 << 4095 << 1023;
    QTest::newRow("wider than the arrays") << 5200 << 5190 << 1025;
}

void TestSpectrumDisplay::widthsAndBarCount() {
    QFETCH(int, width);
    QFETCH(int, spectrumWidth);
    QFETCH(int, bars);
    SpectrumBars spectrum;
    QCOMPARE(spectrum.SpectrumWidth(), 200);
    QCOMPARE(spectrum.SpectrumWidthRaw(), 887);
    spectrum.SetSpectrumWidth(width);
    QCOMPARE(spectrum.SpectrumWidthRaw(), width);
    QCOMPARE(spectrum.SpectrumWidth(), spectrumWidth);
    QCOMPARE(spectrum.BarCount(), bars);
    spectrum.ResetWidths();
    QCOMPARE(spectrum.BarCount(), 50);
}

// A loud bar, then silence: the marker falls 1, 2, 3, ... pixels a frame, below the bottom, and
// starts again at 0 once below -16000.
void TestSpectrumDisplay::silentFramesLetMarkersFallFasterUntilTheyReset() {
    Analyser a;
    a.draw(uniform(0.25f));  // 63 pixels: marker at 66
    QCOMPARE(topmostPainted(a.canvas(), 0), BoardHeight - 66);
    const Magnitudes silence = uniform(0);
    const int expected[] = {65, 63, 60, 56};
    for (int peak : expected) {
        a.draw(silence);
        QCOMPARE(int(a.display.Bars().PeakHeight(0)), peak);
        QCOMPARE(topmostPainted(a.canvas(), 0), BoardHeight - peak);
        QCOMPARE(a.canvas().pixel(0, BoardHeight - peak + 2), Background);  // 2 rows, no bar
    }
    int frames = 0;
    int lowest = 0;
    int fall = 0;
    while (a.display.Bars().PeakFall(0) != 0 && frames < 1000) {
        lowest = a.display.Bars().PeakHeight(0);
        fall = a.display.Bars().PeakFall(0);
        a.draw(silence);
        ++frames;
    }
    // The last height before the reset was still above the floor; one more fall took it below.
    QVERIFY2(lowest >= SpectrumBars::PeakFloor && lowest + fall < SpectrumBars::PeakFloor, qPrintable(QString::number(lowest)));
    QCOMPARE(int(a.display.Bars().PeakHeight(0)), 0);
    QCOMPARE(topmostPainted(a.canvas(), 0), BoardHeight);  // nothing left on the board
    a.draw(silence);
    QCOMPARE(int(a.display.Bars().PeakHeight(0)), 0);
    QCOMPARE(int(a.display.Bars().PeakFall(0)), -1);
}

void TestSpectrumDisplay::loudBarKeepsItsMarkerThreePixelsAbove() {
    Analyser a;
    Magnitudes m = uniform(0);
    m[1] = magnitudeFor(40);  // bar 0
    m[2] = magnitudeFor(35);  // bar 1: at the threshold, its marker falls
    for (int frame = 0; frame < 5; ++frame) {
        a.draw(m);
        QCOMPARE(a.display.Bars().Height(0), 40);
        QCOMPARE(int(a.display.Bars().PeakHeight(0)), 43);
    }
    QCOMPARE(topmostPainted(a.canvas(), 0), BoardHeight - 43);
    QCOMPARE(a.canvas().pixel(0, BoardHeight - 41), Background);  // the gap between marker and bar
    QCOMPARE(topmostPainted(a.canvas(), 0) + 3, BoardHeight - 40);
    QVERIFY(a.canvas().pixel(3, BoardHeight - 1) != Background);  // 4 wide
    QCOMPARE(a.canvas().pixel(4, BoardHeight - 1), Background);   // on a pitch of 5
    QCOMPARE(int(a.display.Bars().PeakHeight(1)), 0 - 1 - 2 - 3 - 4);
    QCOMPARE(topmostPainted(a.canvas(), 5), BoardHeight - 35);  // bar 1 alone, its marker gone below
}

void TestSpectrumDisplay::boardOf887PixelsClipsTheLastBars() {
    Analyser a(887);
    QCOMPARE(a.display.Bars().BarCount(), 221);
    QVERIFY(a.canvas().width() >= 887);
    a.draw(uniform(0.25f));
    QCOMPARE(topmostPainted(a.canvas(), 880), BoardHeight - 66);  // bar 176
    QCOMPARE(topmostPainted(a.canvas(), 884), BoardHeight);       // the gap
    QCOMPARE(topmostPainted(a.canvas(), 885), BoardHeight - 66);  // bar 177, cut at the edge
    QCOMPARE(topmostPainted(a.canvas(), 886), BoardHeight - 66);
}

void TestSpectrumDisplay::boardWiderThanTheArraysDrawsTheirBarsOnly() {
    Analyser a(5200);
    QCOMPARE(a.display.Bars().BarCount(), SpectrumBars::MaxBars);
    a.draw(uniform(0.25f));
    QCOMPARE(topmostPainted(a.canvas(), 5 * 1024 + 3), BoardHeight - 66);
    for (int x = 5 * 1025; x < 5200; x += 7)
        QCOMPARE(topmostPainted(a.canvas(), x), BoardHeight);
}

void TestSpectrumDisplay::sixClicksCycleTheGradientsAndStoreThem() {
    Analyser a;
    QVERIFY(QTest::qWaitForWindowExposed(&a.host.window));
    QVERIFY(a.display.grad == a.display.ImageP[5]);
    for (int click = 0; click < 7; ++click) {
        QTest::mouseClick(a.host.Board, Qt::LeftButton);
        const int applied = click % 6;
        QVERIFY2(a.display.grad == a.display.ImageP[applied], qPrintable(QString::number(click)));
        QCOMPARE(storedGradient(), QString::number(applied));
    }
    QTest::mouseClick(a.host.Board, Qt::RightButton);
    QVERIFY(a.display.grad == a.display.ImageP[0]);

    // Picture 4 runs from blue-grey at the bottom to red at the top; picture 5 is grey, red on top.
    const QImage& ramp = a.display.ImageP[4];
    QVERIFY(qRed(ramp.pixel(0, 0)) > 200 && qGreen(ramp.pixel(0, 0)) < 80);
    QVERIFY(qBlue(ramp.pixel(0, 77)) > qRed(ramp.pixel(0, 77)));
    const QRgb grey = a.display.ImageP[5].pixel(0, 40);
    QVERIFY(qRed(grey) == qGreen(grey) && qGreen(grey) == qBlue(grey));
    QVERIFY(qRed(a.display.ImageP[5].pixel(0, 0)) > 200 && qGreen(a.display.ImageP[5].pixel(0, 0)) < 60);
}

void TestSpectrumDisplay::storedGradientAtStart_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("picture");
    QTest::newRow("stored 3") << QByteArray("[Board]\r\nEfect=3\r\n") << 3;
    QTest::newRow("stored 0") << QByteArray("[Board]\r\nEfect=0\r\n") << 0;
    QTest::newRow("absent") << QByteArray() << 5;
    QTest::newRow("not a number") << QByteArray("[Board]\r\nEfect=red\r\n") << 5;
    QTest::newRow("out of range") << QByteArray("[Board]\r\nEfect=9\r\n") << 5;
    QTest::newRow("negative") << QByteArray("[Board]\r\nEfect=-1\r\n") << 5;
}

// Whatever was restored, the first click after a start applies picture 0.
void TestSpectrumDisplay::storedGradientAtStart() {
    QFETCH(QByteArray, settings);
    QFETCH(int, picture);
    Analyser a;
    QVERIFY(TempProgramFolder::WriteSettings(settings));
    a.display.LoadSettings();
    QVERIFY(a.display.grad == a.display.ImageP[picture]);
    QCOMPARE(int(a.display.GradientIndex), 0);
    a.display.Board_Click();
    QVERIFY(a.display.grad == a.display.ImageP[0]);
}

void TestSpectrumDisplay::overlayStartsFifteenPixelsLeftPerCharacter() {
    Analyser a(700);
    const Magnitudes silence = uniform(0);
    a.host.Mscloll1->Iforms(QStringLiteral("42"));
    QCOMPARE(a.host.state.OverlayColor, 0x838383u);
    a.draw(silence);
    const int twoCharacters = leftmostPainted(a.canvas(), 700);
    QVERIFY2(twoCharacters >= 350 - 30 && twoCharacters < 350 - 15, qPrintable(QString::number(twoCharacters)));
    int top = BoardHeight;
    for (int x = twoCharacters; x < 380; ++x)
        top = std::min(top, topmostPainted(a.canvas(), x));
    QVERIFY2(top >= 3 && top < 20, qPrintable(QString::number(top)));

    QCOMPARE(brightestIn(a.canvas(), 700), 0x838383u);

    a.host.Mscloll1->Iforms(QStringLiteral("425"));
    a.host.state.OverlayColor = 0x5A5A5A;  // as the fade leaves it at its last step
    a.draw(silence);
    QCOMPARE(leftmostPainted(a.canvas(), 700), twoCharacters - 15);
    QCOMPARE(brightestIn(a.canvas(), 700), 0x5A5A5Au);

    a.host.state.OverlayText.clear();
    a.draw(silence);
    QCOMPARE(leftmostPainted(a.canvas(), 700), 700);
}

// At start the board holds its background picture, then "ZARNO"; the first frame shows the
// background alone.
void TestSpectrumDisplay::firstFrameClearsTheStartPicture() {
    Analyser a;
    a.host.Board->StretchPicture(QImage(QStringLiteral(":/art/board.png")));
    a.display.LoadSettings();
    const QImage background = a.canvas().copy();
    a.host.Board->SetForeColor(QColor(0x51, 0x51, 0x51));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(48);
    a.host.Board->PrintCentred(QStringLiteral("ZARNO"), font);
    QVERIFY(a.canvas() != background);
    a.draw(uniform(0));
    QVERIFY(a.canvas() == background);
}

// A frame repaints the rows its bars and markers reach or reached in the last frame, and nothing
// once all are down; text over the board, and the frame after it, a new gradient and a new board
// size lay and repaint it whole.
void TestSpectrumDisplay::framesRepaintOnlyTheRowsThatChange() {
    WatchedAnalyser a(700);
    QVERIFY(QTest::qWaitForWindowExposed(&a.host.window));
    const auto frame = [&](const Magnitudes& m) { return a.drawAndAwaitPaint(m).boundingRect(); };
    const Magnitudes silence = uniform(0);
    const QRect board = a.host.Board->rect();
    QCOMPARE(frame(silence), board);  // the first frame shows the whole board
    QCOMPARE(frame(uniform(0.25f)), QRect(0, BoardHeight - 66, 700, 66));  // bars of 63, markers at 66
    QCOMPARE(frame(silence), QRect(0, BoardHeight - 66, 700, 66));  // where they stood is cleared
    QCOMPARE(frame(silence), QRect(0, BoardHeight - 65, 700, 65));  // the markers alone, falling
    for (int frames = 0; a.display.Bars().PeakFall(0) != 0 && frames < 1000; ++frames)
        a.draw(silence);
    frame(silence);
    QCOMPARE(frame(silence), QRect());  // all down: nothing to show again

    a.host.state.OverlayText = QStringLiteral("42");
    QCOMPARE(frame(silence), board);
    a.host.state.OverlayText.clear();
    QCOMPARE(frame(silence), board);  // the text goes
    QCOMPARE(frame(silence), QRect());

    // Loud bars standing still repaint nothing, until a click changes their colours.
    frame(uniform(0.25f));
    QCOMPARE(frame(uniform(0.25f)), QRect());
    a.display.Board_Click();
    QCOMPARE(frame(uniform(0.25f)), board);
    QCOMPARE(frame(uniform(0.25f)), QRect());

    // A board narrowed by a few columns (fewer than change the bar count) keeps them in its picture;
    // the bars there fall, and when it grows again they show background, nothing left of the bars.
    a.host.Board->resize(690, BoardHeight);
    for (int frames = 0; frames < 100; ++frames)
        a.draw(silence);
    a.host.Board->resize(700, BoardHeight);
    frame(silence);
    for (int x = 690; x < 700; ++x)
        QCOMPARE(topmostPainted(a.canvas(), x), BoardHeight);
}

// Over frames of random spectra, loud and quiet, every pixel a frame changes on the board lies in
// the part it repaints, and each bar's column shows the bar and its marker alone, nothing left of
// earlier frames; loud low bars over silent high ones repaint the low strips alone.
void TestSpectrumDisplay::framesRepaintEveryPixelTheyChange() {
    WatchedAnalyser a(700);
    QVERIFY(QTest::qWaitForWindowExposed(&a.host.window));
    const auto frame = [&](const Magnitudes& m) {
        const QImage before = a.canvas().copy();
        const QRegion painted = a.drawAndAwaitPaint(m);
        QRegion changed;
        for (int y = 0; y < BoardHeight; ++y)
            for (int x = 0; x < 700; ++x)
                if (a.canvas().pixel(x, y) != before.pixel(x, y))
                    changed += QRect(x, y, 1, 1);
        return std::pair(changed, painted);
    };
    frame(uniform(0));  // the first frame shows the whole board
    std::mt19937 random(20261215);
    std::uniform_real_distribution<float> level(0.0f, 0.4f);
    for (int i = 0; i < 40; ++i) {
        Magnitudes m = uniform(0);
        const float loudness = i % 8 < 4 ? 1.0f : 0.1f;  // loud stretches and quiet ones
        for (float& magnitude : m)
            magnitude = level(random) * loudness;
        const auto [changed, painted] = frame(m);
        QVERIFY2((changed - painted).isEmpty(), qPrintable(QStringLiteral("frame %1").arg(i)));
        const QRect board(0, 0, 700, BoardHeight);
        QVERIFY2(onScreen(*a.host.Board, board) == a.canvas().copy(board).convertToFormat(QImage::Format_RGB32),
                 qPrintable(QStringLiteral("frame %1 on the screen").arg(i)));
        // Rows above the gradient's reach stay background; a marker takes the gradient 3 rows higher.
        const int reach = BoardHeight - a.display.grad.height();
        for (int bar = 0; bar < 700 / 5; ++bar) {
            const int top = BoardHeight - a.display.Bars().Height(bar);
            const int marker = BoardHeight - a.display.Bars().PeakHeight(bar);
            int rows = 0;
            for (int y = 0; y < BoardHeight; ++y)
                rows += (y >= top && y >= reach) || (y >= marker && y < marker + 2 && y >= reach + 3);
            QCOMPARE(paintedRows(a.canvas(), 5 * bar), rows);
        }
    }
    for (int i = 0; i < 80; ++i)  // everything falls down
        a.draw(uniform(0));
    frame(uniform(0));

    Magnitudes low = uniform(0);
    std::fill(low.begin() + 1, low.begin() + 9, 0.25f);  // bars 0 to 7, in the first strip
    const auto [changed, painted] = frame(low);
    QVERIFY((changed - painted).isEmpty());
    QCOMPARE(painted.boundingRect(), QRect(0, BoardHeight - 66, BoardChanges::StripBars * 5, 66));
}

// The changed part is built as Qt's banded rectangles rather than by Qt's union: sorted by top,
// then left; the rectangles of a band share their top and height and neither touch nor overlap;
// bands do not overlap. Its area is that of its rectangles' union.
void TestSpectrumDisplay::changedPartIsBandedAsQtKeepsRegions() {
    constexpr int width = 700;
    SpectrumBars bars;
    bars.SetSpectrumWidth(width);
    BoardChanges changes;
    QCOMPARE(changes.Take(bars, width, BoardHeight), QRegion(0, 0, width, BoardHeight));
    std::mt19937 random(1215);
    std::uniform_real_distribution<float> level(0.0f, 0.4f);
    for (int frame = 0; frame < 60; ++frame) {
        Magnitudes m;
        const float loudness = frame % 10 < 5 ? 1.0f : 0.05f;
        for (float& magnitude : m)
            magnitude = level(random) * loudness;
        bars.Advance(m.data());
        const QRegion changed = changes.Take(bars, width, BoardHeight);
        QRegion united;
        long area = 0;
        QRect previous;
        for (const QRect& rect : changed) {
            QVERIFY(QRect(0, 0, width, BoardHeight).contains(rect));
            if (!previous.isNull()) {
                if (rect.top() == previous.top()) {
                    QCOMPARE(rect.height(), previous.height());
                    QVERIFY(rect.left() > previous.right() + 1);
                } else {
                    QVERIFY(rect.top() > previous.bottom());
                }
            }
            previous = rect;
            united += rect;
            area += long(rect.width()) * rect.height();
        }
        long unitedArea = 0;
        for (const QRect& rect : united)
            unitedArea += long(rect.width()) * rect.height();
        QCOMPARE(area, unitedArea);
    }
}

void TestSpectrumDisplay::levelIndicatorFollowsTheLastBar() {
    WatchedAnalyser a(887);
    QVERIFY(QTest::qWaitForWindowExposed(&a.host.window));
    LevelIndicator& level = *a.display.Label9;
    QCOMPARE(level.pos(), QPoint(387, 158));
    QCOMPARE(level.height(), 5);
    QCOMPARE(level.Level(), 0);
    const QRect row(0, 0, 400, 5);
    const QImage without = onScreen(level, row);
    const QImage strokes = ProgramArtPixmap(QStringLiteral(":/art/level_strokes.png")).toImage();
    PaintedArea area;
    level.installEventFilter(&area);
    const auto show = [&](int volume, int spectrumWidth) {
        a.host.state.VolumeLevel = volume;
        a.display.SetSpectrumWidth(spectrumWidth);
        Magnitudes m = uniform(0);
        m[221] = 0.25f;  // bin of bar 220, the last of the 887-pixel board: 63 pixels high
        area.painted = QRegion();
        a.draw(m);
        static_cast<void>(QTest::qWaitFor([&] { return !area.painted.isEmpty(); }, 250));
        return onScreen(level, row);
    };
    // Strokes tiled from the left end over the level's length, what lies below past it.
    const auto showsLevel = [&](const QImage& shown, int length) {
        for (int y = 0; y < row.height(); ++y)
            for (int x = 0; x < row.width(); ++x) {
                const QRgb expected = x < length ? strokes.pixel(x % strokes.width(), y) : without.pixel(x, y);
                if (shown.pixel(x, y) != expected)
                    return false;
            }
        return true;
    };
    QVERIFY(showsLevel(show(5999, 887), 5 * 63));
    QCOMPARE(level.Level(), 5 * 63);
    QVERIFY(showsLevel(show(2999, 887), 2 * 63));  // shorter: the window comes back past it
    QCOMPARE(level.Level(), 2 * 63);
    QVERIFY(showsLevel(show(5999, 3), 0));  // no bar drawn
    QCOMPARE(level.Level(), 0);
}

void TestSpectrumDisplay::timerRunsOnlyWhileTheWindowIsShown() {
    PanelHost host;
    SpectrumDisplay display(*host.Board, host.window, host.state, *host.Mscloll1);
    QCOMPARE(display.tmrSpectrum->interval(), 52);
    display.StartAnalyser();
    QVERIFY2(!display.tmrSpectrum->isActive(), "the window is hidden");
    host.window.show();
    QVERIFY(display.tmrSpectrum->isActive());
    host.window.setWindowState(Qt::WindowMinimized);
    QVERIFY(!display.tmrSpectrum->isActive());
    host.window.setWindowState(Qt::WindowNoState);
    QVERIFY(display.tmrSpectrum->isActive());
    host.window.hide();
    QVERIFY(!display.tmrSpectrum->isActive());
    host.window.show();
    display.StopAnalyser();
    QVERIFY(!display.tmrSpectrum->isActive());
    host.window.hide();
    host.window.show();
    QVERIFY2(!display.tmrSpectrum->isActive(), "showing does not start a stopped analyser");

    // Running, the timer draws frames of the loaded channel (none: silence clears the board).
    host.Board->PrintCentred(QStringLiteral("ZARNO"), QFont());
    display.StartAnalyser();
    QTRY_COMPARE_WITH_TIMEOUT(leftmostPainted(host.Board->Canvas(), 887), 887, 1000);
}

// A tone at the centre of FFT bin 93 (93 x 44100 / 4096 Hz) lights bar 92 highest.
void TestSpectrumDisplay::toneStandsHighestAtItsBin() {
    if (!Fixtures::HaveFfmpeg())
        QSKIP("ffmpeg is needed to make the tone");
    Analyser a;
    QTemporaryDir dir;
    Fixtures::ToneSpec spec;
    spec.hz = 93 * 44100.0 / 4096;
    spec.level = 0.5;
    const QString path = dir.filePath(QStringLiteral("tone.wav"));
    QVERIFY(Fixtures::EncodeTone(path, spec));
    QVERIFY(modBass::Init(-1, 44100, 0, nullptr, nullptr));
    const modBass::DWORD handle = OpenLikeThePlayer(path).handle;
    QVERIFY(handle);
    QVERIFY(modBass::ChannelPlay(handle, false));
    QTest::qSleep(400);  // more than the 4096 samples the FFT looks at
    a.display.DrawSpectrum(handle);
    modBass::Free();

    int highestBar = -1;
    int highestTop = BoardHeight;
    for (int bar = 0; bar < 177; ++bar) {  // the bars inside the 887-pixel board
        const int top = topmostPainted(a.canvas(), 5 * bar);
        if (top < highestTop) {
            highestTop = top;
            highestBar = bar;
        }
    }
    QCOMPARE(highestBar, 92);
    QVERIFY2(a.display.Bars().Height(92) >= 60, qPrintable(QString::number(a.display.Bars().Height(92))));
    QVERIFY(a.display.Bars().Height(92) > a.display.Bars().Height(91));
    QVERIFY(a.display.Bars().Height(92) > a.display.Bars().Height(93));
}

QTEST_MAIN(TestSpectrumDisplay)
#include "tst_spectrum_display.moc"
