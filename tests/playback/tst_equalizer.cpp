// The equalizer on a real window with real band effects: the step arithmetic, knob dragging,
// strip clicks, the double click, switching off and on, the reset, the settings at start and
// close, and, through SDL's disk driver, what the bands do to a tone.

#include "ClickableImage.h"
#include "EngineTestSupport.h"
#include "Equalizer.h"
#include "Fixtures.h"
#include "INI.h"
#include "PanelHost.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <sys/inotify.h>
#include <unistd.h>

using namespace EngineTest;
using namespace EqualizerSteps;

namespace {

// Counts the times a file is replaced (renamed over) from now on.
class ReplaceCounter {
public:
    // The watch is on the directory because a rename puts a different file under the name, and a
    // watch on the file itself would stay with the old one. The descriptor is non-blocking so that
    // Replaces can read until the queue is empty without waiting for a further change.
    explicit ReplaceCounter(const QString& path)
        : name_(QFile::encodeName(QFileInfo(path).fileName())), changes_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        // With the temporary names' moves watched too, no two events in a row are alike, so the
        // kernel merges none of them.
        ::inotify_add_watch(changes_, QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                            IN_MOVED_FROM | IN_MOVED_TO);
    }
    ~ReplaceCounter() { ::close(changes_); }
    // The object owns the descriptor, and a copy would close it a second time.
    ReplaceCounter(const ReplaceCounter&) = delete;
    ReplaceCounter& operator=(const ReplaceCounter&) = delete;

    // Reading removes the events from the queue, so each call counts only the replacements since
    // the call before. One switch after another can therefore each be expected to give 1.
    int Replaces() const {
        int count = 0;
        // Aligned because the bytes are read in place as inotify_event. One read may return
        // several events, and the buffer is far larger than the longest single one.
        alignas(inotify_event) char events[4096];
        for (ssize_t size; (size = ::read(changes_, events, sizeof events)) > 0;)
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                // Only a move onto the watched name counts, so moves of the temporary files are
                // passed over. The kernel pads the name with zero bytes, and the comparison stops
                // at the first.
                count += int((event->mask & IN_MOVED_TO) && event->len > 0 && name_ == event->name);
                // Events vary in length: the fixed header is followed by len bytes of name and
                // padding, and the next event begins right after them.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        return count;
    }

private:
    const QByteArray name_;
    const int changes_;
};

// Sends a mouse event at `y` pixels below the top of `widget`.
void sendMouse(QWidget* widget, QEvent::Type type, int y, Qt::MouseButton button, Qt::MouseButtons held) {
    // Two pixels from the left edge is inside both the 8-pixel knob and the 9-pixel strip.
    const QPointF at(2, y);
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A move event names no button that caused it and carries the left button only as held. No press
// is sent before it, so the knob must act on the held button alone.
void drag(QWidget* knob, int y) { sendMouse(knob, QEvent::MouseMove, y, Qt::NoButton, Qt::LeftButton); }
void press(QWidget* strip, int y) { sendMouse(strip, QEvent::MouseButtonPress, y, Qt::LeftButton, Qt::LeftButton); }

// Gains run from -10 to 10, so -99 for an effect that can't be read fails any comparison with an
// expected gain.
float gainOf(modBass::HFX effect) {
    modBass::ParamEq parameters;
    return modBass::FXGetParameters(effect, &parameters) ? parameters.fGain : -99.0f;
}

QString setting(const QString& key) {
    return INI::ReadSetting(ProgramFolder::SettingsPath(), QStringLiteral("fx"), key, QStringLiteral("<absent>"));
}

// The audio output on SDL's dummy driver with a tone channel, for as long as it lives.
struct ToneChannel {
    // Declared first and so destroyed last: the destructor body frees the engine before the
    // directory with the open tone file is deleted.
    QTemporaryDir dir;
    modBass::DWORD handle = 0;
    // The handle stays 0 if the device, the encoding or the opening fails, so tests check it
    // before use. The engine is initialised before the file is opened.
    ToneChannel() {
        Fixtures::ToneSpec spec;
        const QString path = dir.filePath(QStringLiteral("tone.wav"));
        if (modBass::Init(-1, 44100, 0, nullptr, nullptr) && Fixtures::EncodeTone(path, spec))
            handle = OpenLikeThePlayer(path).handle;
    }
    ~ToneChannel() { modBass::Free(); }
};

}  // namespace

// Each test gets a new window and equalizer from init, and those that read gains add a ToneChannel
// and hand it to ApplyEqualizer, which fills BandEffects. Places are in twips at 15 to the pixel,
// while mouse positions are in pixels from the top of the widget.
class TestEqualizer : public QObject {
    Q_OBJECT
private slots:
    void init();
    void stepOfAKnobTop_data();
    void stepOfAKnobTop();
    void stripsAndKnobsAtTheirTwipPlaces();
    void draggingMovesTheKnobCentreToThePointer_data();
    void draggingMovesTheKnobCentreToThePointer();
    void stripClickNearTheBottomGivesMinusTen();
    void doubleClickAndResetBothGiveZeroDecibels();
    void switchingOffAndOnRestoresEveryKnob();
    void startWithTheEqualizerOff();
    void startWithStoredKnobsAndSaveAtClose();
    void everyChannelGetsOneSetOfBands();
    void bandsChangeWhatIsHeard_data();
    void bandsChangeWhatIsHeard();

private:
    // Declared before owned_ so that the equalizer, which is built on this host's window and
    // scroller, is destroyed first.
    std::unique_ptr<PanelHost> host_;
    // A shorthand for owned_ that owns nothing; init renews it together with the object.
    Equalizer* eq_ = nullptr;
    std::unique_ptr<Equalizer> owned_;
};

void TestEqualizer::init() {
    // The old equalizer goes before the window it was built on.
    owned_.reset();
    host_.reset();  // one temporary program folder at a time
    host_ = std::make_unique<PanelHost>();
    owned_ = std::make_unique<Equalizer>(host_->window, *host_->Mscloll1);
    eq_ = owned_.get();
}

// A top is first held to 1450..2200, then the step is (top - 1450) / 36 rounded down and the gain
// is 10 - step. For 2062 that is 612 / 36 = 17 and -7 dB. The reset place 1810 and the design
// place 1820 both give step 10, so both mean 0 dB.
void TestEqualizer::stepOfAKnobTop_data() {
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("placed");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("gain");
    QTest::newRow("above the strip") << 1300 << 1450 << 0 << 10;
    QTest::newRow("top end") << 1450 << 1450 << 0 << 10;
    QTest::newRow("just below the top end") << 1451 << 1451 << 0 << 10;
    QTest::newRow("one step") << 1486 << 1486 << 1 << 9;
    QTest::newRow("just short of one step") << 1485 << 1485 << 0 << 10;
    QTest::newRow("reset place") << 1810 << 1810 << 10 << 0;
    QTest::newRow("design place") << 1820 << 1820 << 10 << 0;
    QTest::newRow("-7 dB") << 2062 << 2062 << 17 << -7;
    QTest::newRow("last full step") << 2170 << 2170 << 20 << -10;
    QTest::newRow("just above the bottom end") << 2199 << 2199 << 20 << -10;
    QTest::newRow("bottom end") << 2200 << 2200 << 20 << -10;
    QTest::newRow("below the strip") << 2500 << 2200 << 20 << -10;
}

void TestEqualizer::stepOfAKnobTop() {
    QFETCH(int, top);
    QFETCH(int, placed);
    QFETCH(int, step);
    QFETCH(int, gain);
    const KnobPlace place = Clamped(top);
    QCOMPARE(place.top, placed);
    QCOMPARE(int(place.step), step);
    QCOMPARE(GainOfStep(place.step), gain);
}

void TestEqualizer::stripsAndKnobsAtTheirTwipPlaces() {
    // 100 Hz leftmost at 450 twips, 18 kHz rightmost at 450 + 15 x 180 twips.
    QCOMPARE(Centres[15], 100.0f);
    // 450 / 15 = 30 pixels across, and each further band lies 180 twips or 12 pixels to the right.
    // The top of 96 pixels is the 1440 twips used in the click arithmetic of the other tests.
    QCOMPARE(eq_->EPolz[15]->geometry(), QRect(30, 96, 9, 64));
    QCOMPARE(Centres[0], 18000.0f);
    QCOMPARE(eq_->EPolz[0]->geometry(), QRect(210, 96, 9, 64));
    // 1820 / 15 is rounded down to 121 pixels. KnobTop still reports the exact 1820, so the twip
    // value must not be worked out from the widget's place.
    QCOMPARE(eq_->EkfScrol[0]->geometry(), QRect(210, 1820 / 15, 8, 12));
    QCOMPARE(eq_->KnobTop(7), 1820);
    QCOMPARE(eq_->ImFxOn[0]->toolTip(), QStringLiteral("Эквалайзер (вкл./выкл.)"));
    QCOMPARE(eq_->ImFxOn[1]->toolTip(), QStringLiteral("Эквалайзер (вкл./выкл.)"));
    QCOMPARE(eq_->ImFxOn[2]->toolTip(), QStringLiteral("Эквалайзер сброс настроек"));
}

void TestEqualizer::draggingMovesTheKnobCentreToThePointer_data() {
    QTest::addColumn<int>("pointerY");  // pixels below the knob's top
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("overlay");
    QTest::addColumn<float>("gain");
    // new top = 1820 + 15 x pointerY - 90
    QTest::newRow("up two steps") << 0 << 1730 << 7 << "3" << 3.0f;
    QTest::newRow("down") << 20 << 2030 << 16 << "-6" << -6.0f;
    // Beyond the ends the knob stops, the step follows, but the gain waits for the next application.
    QTest::newRow("above the strip") << -30 << 1450 << 0 << "" << 0.0f;
    // 1820 + 600 - 90 = 2330, held at 2200. The effect still has its old 0 dB, and no overlay text
    // appears.
    QTest::newRow("below the strip") << 40 << 2200 << 20 << "" << 0.0f;
}

void TestEqualizer::draggingMovesTheKnobCentreToThePointer() {
    QFETCH(int, pointerY);
    QFETCH(int, top);
    QFETCH(int, step);
    QFETCH(QString, overlay);
    QFETCH(float, gain);
    ToneChannel tone;
    QVERIFY(tone.handle);
    // Creates the band effects that the gain checks read. All knobs are at the design place, so
    // the gains begin at 0 dB.
    eq_->ApplyEqualizer(tone.handle);
    sendMouse(eq_->EkfScrol[3], QEvent::MouseMove, pointerY, Qt::NoButton, Qt::NoButton);
    QCOMPARE(eq_->KnobTop(3), 1820);  // no button held: nothing happens

    drag(eq_->EkfScrol[3], pointerY);
    QCOMPARE(eq_->KnobTop(3), top);
    // The widget moves in whole pixels: 1730 twips shows at 115.
    QCOMPARE(eq_->EkfScrol[3]->y(), top / 15);
    QCOMPARE(int(eq_->BandSteps[3]), step);
    QCOMPARE(host_->state.OverlayText, overlay);
    QCOMPARE(gainOf(eq_->BandEffects[3]), gain);
    // Brings the effect into line with the step already stored. For the row below the strip the
    // gain goes from 0 to 10 - 20 = -10 dB.
    eq_->ApplyBand(3, 0);
    QCOMPARE(gainOf(eq_->BandEffects[3]), float(10 - step));
}

void TestEqualizer::stripClickNearTheBottomGivesMinusTen() {
    ToneChannel tone;
    QVERIFY(tone.handle);
    eq_->ApplyEqualizer(tone.handle);
    // Unlike a drag past the end, a click past the end sets the gain and the overlay at once.
    press(eq_->EPolz[12], 63);  // 1440 + 945 - 90 = 2295
    QCOMPARE(eq_->KnobTop(12), 2200);
    QCOMPARE(int(eq_->BandSteps[12]), 20);
    QCOMPARE(gainOf(eq_->BandEffects[12]), -10.0f);
    QCOMPARE(host_->state.OverlayText, QStringLiteral("-10"));
    press(eq_->EPolz[12], 0);  // 1440 - 90: the knob stops at the top
    QCOMPARE(eq_->KnobTop(12), 1450);
    QCOMPARE(gainOf(eq_->BandEffects[12]), 10.0f);
    QCOMPARE(host_->state.OverlayText, QStringLiteral("10"));
}

void TestEqualizer::doubleClickAndResetBothGiveZeroDecibels() {
    ToneChannel tone;
    QVERIFY(tone.handle);
    eq_->ApplyEqualizer(tone.handle);
    // Moves every knob away from 0 dB, so the later zeros prove a change. Odd bands stop at 1450
    // for +10 dB, and even bands go to 1440 + 750 - 90 = 2100, which is step 18 and -8 dB.
    for (int band = 0; band < Equalizer::BandCount; ++band)
        press(eq_->EPolz[band], band % 2 ? 5 : 50);
    // The presses left a gain in the overlay, which would hide whether the double click writes
    // one.
    host_->state.OverlayText.clear();

    sendMouse(eq_->EkfScrol[4], QEvent::MouseButtonDblClick, 2, Qt::LeftButton, Qt::LeftButton);
    // The double click returns to the design place and the reset button to 1810, ten twips higher.
    // Both are step 10.
    QCOMPARE(eq_->KnobTop(4), 1820);
    QCOMPARE(gainOf(eq_->BandEffects[4]), 0.0f);
    QVERIFY2(host_->state.OverlayText.isEmpty(), "a double click shows no overlay");

    host_->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host_->window));
    QTest::mouseClick(eq_->ImFxOn[2], Qt::LeftButton);
    for (int band = 0; band < Equalizer::BandCount; ++band) {
        QCOMPARE(eq_->KnobTop(band), 1810);
        QCOMPARE(gainOf(eq_->BandEffects[band]), 0.0f);
    }
    QCOMPARE(host_->state.OverlayText, QStringLiteral("0"));
}

void TestEqualizer::switchingOffAndOnRestoresEveryKnob() {
    ToneChannel tone;
    QVERIFY(tone.handle);
    eq_->ApplyEqualizer(tone.handle);
    std::array<int, Equalizer::BandCount> tops{};
    for (int band = 0; band < Equalizer::BandCount; ++band) {
        // Gives the bands different places: the top is 1395 + 60 x band, held to the ends. Band 1
        // goes to 1455, while bands 14 and 15 both stop at 2200.
        press(eq_->EPolz[band], 3 + band * 4);
        tops[band] = eq_->KnobTop(band);
    }
    QVERIFY(eq_->IsOn());

    // Created after the knobs are set, so it counts only what the switch writes.
    const ReplaceCounter settingsFile(ProgramFolder::SettingsPath());
    eq_->ImFxOn_Click(0);
    QCOMPARE(settingsFile.Replaces(), 1);  // the knobs and the switch in one write
    QVERIFY(!eq_->IsOn());
    QCOMPARE(setting(QStringLiteral("xx")), QStringLiteral("0"));
    for (int band = 0; band < Equalizer::BandCount; ++band) {
        // The settings hold the places from before the switch, although the knobs themselves
        // already stand at 1820. They must be saved before the knobs are moved, or the old places
        // would be lost.
        QCOMPARE(setting(BandKey(band)), QString::number(tops[band]));
        QCOMPARE(eq_->KnobTop(band), 1820);
        QVERIFY(!eq_->EkfScrol[band]->isEnabled() && !eq_->EPolz[band]->isEnabled());
        QCOMPARE(gainOf(eq_->BandEffects[band]), 0.0f);
    }
    press(eq_->EPolz[2], 0);  // a switched-off strip takes no clicks
    QCOMPARE(eq_->KnobTop(2), 1820);

    eq_->ImFxOn_Click(1);
    // The earlier replacement was already read from the queue, so this is the single write of
    // switching on.
    QCOMPARE(settingsFile.Replaces(), 1);
    QVERIFY(eq_->IsOn());
    QCOMPARE(setting(QStringLiteral("xx")), QStringLiteral("1"));
    for (int band = 0; band < Equalizer::BandCount; ++band) {
        QCOMPARE(eq_->KnobTop(band), tops[band]);
        QCOMPARE(gainOf(eq_->BandEffects[band]), float(GainOfStep(StepFromTop(tops[band]))));
    }
}

// The switch images lie on top of each other; the one in front shows the state.
void TestEqualizer::startWithTheEqualizerOff() {
    // Knob 3 has a stored place while the switch is off. It must stay unused and unchanged until
    // the equalizer is switched on.
    QVERIFY(TempProgramFolder::WriteSettings("[fx]\r\nxx=0\r\nx3=1500\r\n"));
    eq_->LoadSettings();
    host_->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host_->window));
    // childAt returns the topmost child at the point, which tells the two stacked images apart:
    // image 1 is in front while off and image 0 while on.
    QCOMPARE(host_->window.childAt(eq_->ImFxOn[0]->geometry().center()), eq_->ImFxOn[1]);
    QVERIFY(!eq_->IsOn());
    QCOMPARE(eq_->KnobTop(3), 1820);

    ToneChannel tone;
    QVERIFY(tone.handle);
    eq_->ApplyEqualizer(tone.handle);
    for (int band = 0; band < Equalizer::BandCount; ++band)
        QCOMPARE(gainOf(eq_->BandEffects[band]), 0.0f);
    // This test makes no call to ChannelPlay, yet the channel is playing after ApplyEqualizer,
    // with the equalizer off as well.
    QCOMPARE(modBass::ChannelIsActive(tone.handle), modBass::ActivePlaying);

    eq_->SaveSettings();  // nothing is kept at close while off
    QCOMPARE(setting(BandKey(3)), QStringLiteral("1500"));
    QTest::mouseClick(eq_->ImFxOn[1], Qt::LeftButton);
    QCOMPARE(host_->window.childAt(eq_->ImFxOn[0]->geometry().center()), eq_->ImFxOn[0]);
    // Switching on takes the place from the settings, where the save above had left it alone.
    QCOMPARE(eq_->KnobTop(3), 1500);
}

void TestEqualizer::startWithStoredKnobsAndSaveAtClose() {
    QVERIFY(TempProgramFolder::WriteSettings("[fx]\r\nx0=1500\r\nx15=2100\r\nx7=junk\r\nx9=9000\r\n"));
    eq_->LoadSettings();
    QVERIFY(eq_->IsOn());
    QCOMPARE(eq_->KnobTop(0), 1500);
    QCOMPARE(eq_->KnobTop(15), 2100);
    QCOMPARE(eq_->KnobTop(7), 1820);  // not a number: the design place
    QCOMPARE(eq_->KnobTop(9), 2200);  // out of range: the nearest end

    press(eq_->EPolz[5], 10);
    eq_->SaveSettings();
    // A second equalizer on the same window stands in for a new start and knows the places only
    // through the settings file.
    Equalizer restarted(host_->window, *host_->Mscloll1);
    restarted.LoadSettings();
    for (int band = 0; band < Equalizer::BandCount; ++band)
        QCOMPARE(restarted.KnobTop(band), eq_->KnobTop(band));
}

void TestEqualizer::everyChannelGetsOneSetOfBands() {
    ToneChannel tone;
    QVERIFY(tone.handle);
    eq_->ApplyEqualizer(tone.handle);
    // A copy, so that later calls can be compared with the handles of the first.
    const auto first = eq_->BandEffects;
    for (int band = 0; band < Equalizer::BandCount; ++band) {
        modBass::ParamEq parameters;
        QVERIFY(modBass::FXGetParameters(first[band], &parameters));
        QCOMPARE(parameters.fCenter, Centres[band]);
        QCOMPARE(parameters.fBandwidth, 12.0f);
    }
    eq_->ApplyEqualizer(tone.handle);  // the first channel is handed over twice
    // The same handles mean that no second set was added. Two sets in series would add their
    // gains, turning +10 dB into +20 dB.
    QVERIFY(eq_->BandEffects == first);

    const modBass::DWORD next = OpenLikeThePlayer(tone.dir.filePath(QStringLiteral("tone.wav"))).handle;
    QVERIFY(next);
    eq_->ApplyEqualizer(next);
    // The first channel has not been freed, so its effects still exist and the new channel's
    // handles must differ from them.
    for (int band = 0; band < Equalizer::BandCount; ++band)
        QVERIFY(eq_->BandEffects[band] && eq_->BandEffects[band] != first[band]);
}

void TestEqualizer::bandsChangeWhatIsHeard_data() {
    QTest::addColumn<int>("band");
    QTest::addColumn<QString>("action");
    QTest::addColumn<double>("expectedDb");
    // Band numbers run from high to low: 5 is 8 kHz, 10 is 1 kHz and 15 is 100 Hz.
    QTest::newRow("1 kHz raised") << 10 << "raise" << 10.0;
    QTest::newRow("100 Hz raised") << 15 << "raise" << 10.0;
    QTest::newRow("8 kHz raised") << 5 << "raise" << 10.0;
    QTest::newRow("1 kHz lowered") << 10 << "lower" << -10.0;
    QTest::newRow("raised, then switched off") << 10 << "off" << 0.0;
    QTest::newRow("raised, then reset") << 10 << "reset" << 0.0;
}

// The knob is moved before the channel exists, as at a start with stored positions; the bands
// reach the channel through ApplyEqualizer, and later actions change the playing channel.
void TestEqualizer::bandsChangeWhatIsHeard() {
    QFETCH(int, band);
    QFETCH(QString, action);
    QFETCH(double, expectedDb);
    if (!Fixtures::HaveFfmpeg())
        QSKIP("ffmpeg is needed to make the tone");
    QTemporaryDir dir;
    Fixtures::ToneSpec spec;
    spec.hz = Centres[band];
    // Raised by 10 dB the peak becomes 0.63, which stays below full scale, so clipping can't
    // falsify the gain.
    spec.level = 0.2;
    const QString path = dir.filePath(QStringLiteral("tone.wav"));
    QVERIFY(Fixtures::EncodeTone(path, spec));

    DiskListener listener(dir.path());
    QVERIFY(listener.Started());
    const modBass::DWORD handle = OpenLikeThePlayer(path).handle;
    QVERIFY(handle);
    // A click at 63 ends at the bottom for -10 dB and one at 0 at the top for +10 dB. The off and
    // reset rows begin raised too, so their 0 dB is a real change.
    press(eq_->EPolz[band], action == "lower" ? 63 : 0);
    eq_->ApplyEqualizer(handle);
    // Follows ApplyEqualizer directly, so the change falls near the start of the recording.
    if (action == "off")
        eq_->ImFxOn_Click(0);
    else if (action == "reset")
        eq_->ImFxOn_Click(2);
    QTest::qSleep(700);
    const Heard heard = listener.Stop();

    // The slice from 0.3 s to 0.6 s lies after the switch or reset and inside the 0.7 s played, so
    // it holds only the settled level.
    const double rms = Rms(Heard::Slice(heard.left, 0.3, 0.3));
    const double measured = Decibels(rms / (0.2 / std::sqrt(2)));
    QVERIFY2(std::fabs(measured - expectedDb) < 0.5, qPrintable(QString::number(measured)));
}

QTEST_MAIN(TestEqualizer)
#include "tst_equalizer.moc"
