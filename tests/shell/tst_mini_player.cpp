// The taskbar mini-player on a real window: the face's tints, its buttons and the commands they
// send to the main window, the seek track on a real channel of the audio engine, and the wheel.
// Presses and releases go in through the window, which hands them to the widget under the
// pointer as the window system's would.

#include "EngineTestSupport.h"
#include "Fixtures.h"
#include "MainWindowState.h"
#include "PlaybackController.h"
#include "WheelSelector.h"
#include "frmMain.h"
#include "modBass.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <memory>
#include <utility>

namespace {

constexpr QPoint WindowAt(100, 100);
constexpr QPoint FarFromTheWindow(20, 400);
constexpr int ToneSeconds = 40;

// The main window's side: what the face sent, in order, and the channel state it reads.
struct RecordingHost {
    QStringList commands;
    int channelState = PlaybackController::Stopped;

    TreeControl::Host Callbacks() {
        return {[this](const QString& command) { commands << command; },
                [this] { commands << QStringLiteral("PlayPause"); },
                [this] { return channelState; },
                [this](QPoint at) { commands << MenuAt(at); },
                [this] { commands << QStringLiteral("Middle"); }};
    }
    static QString MenuAt(QPoint at) { return QStringLiteral("Menu %1,%2").arg(at.x()).arg(at.y()); }
};

// The places a click can land on the face.
enum class Place { Button, Background, Track, Fill, DisabledTrack };

}  // namespace

Q_DECLARE_METATYPE(Place)

class TestMiniPlayer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void loadOpensAndCloseStopsTheRefresh();
    void tintsAreAndedIntoTheBackground_data();
    void tintsAreAndedIntoTheBackground();
    void tickShowsPlayOrPauseByTheChannel_data();
    void tickShowsPlayOrPauseByTheChannel();
    void releaseShowsPlayOnlyWhilePaused_data();
    void releaseShowsPlayOnlyWhilePaused();
    void leftReleaseSendsTheButtonsCommand_data();
    void leftReleaseSendsTheButtonsCommand();
    void rightAndMiddleButtonsAnywhere_data();
    void rightAndMiddleButtonsAnywhere();
    void middleButtonMayDeleteTheMiniPlayer_data();
    void middleButtonMayDeleteTheMiniPlayer();
    void highlightFollowsThePointerUntilItLeaves();
    void seekClick_data();
    void seekClick();
    void seekWithoutALengthKeepsTheLastTarget();
    void fillFollowsThePosition_data();
    void fillFollowsThePosition();
    void oneWheelNotchSendsOneCommand_data();
    void oneWheelNotchSendsOneCommand();

private:
    TreeControl* face() const { return window_->TreeControl1; }
    QWindow* handle() const { return window_->windowHandle(); }
    QPoint inWindow(const QWidget* widget, QPoint pos) const { return widget->mapTo(window_.get(), pos); }
    void tick(int channelState);
    bool openTone();
    std::unique_ptr<QLineEdit> activateAnotherWindow();
    std::pair<QWidget*, QPoint> target(Place place);

    QTemporaryDir audio_;
    QString tone_;
    modBass::DWORD stream_ = 0;
    MainWindowState state_;
    RecordingHost host_;
    std::unique_ptr<frmMain> window_;
};

void TestMiniPlayer::initTestCase() {
    QVERIFY(modBass::Init(-1, 44100, 0, nullptr, nullptr));
    if (!Fixtures::HaveFfmpeg())
        return;  // the tests of the seek track skip
    Fixtures::ToneSpec spec;
    spec.seconds = ToneSeconds;
    spec.rate = 8000;
    spec.channels = 1;
    tone_ = audio_.filePath(QStringLiteral("tone.wav"));
    QVERIFY(Fixtures::EncodeTone(tone_, spec));
}

void TestMiniPlayer::cleanupTestCase() { modBass::Free(); }

// A loaded mini-player whose refresh the tests run by hand, the pointer away from it.
void TestMiniPlayer::init() {
    QCursor::setPos(FarFromTheWindow);
    state_ = MainWindowState{};
    host_ = RecordingHost{};
    window_ = std::make_unique<frmMain>(host_.Callbacks(), state_);
    window_->move(WindowAt);
    window_->Form_Load();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    face()->Timer1.stop();
}

void TestMiniPlayer::cleanup() {
    window_.reset();
    EngineTest::FreeLikeThePlayer(stream_);
    stream_ = 0;
}

void TestMiniPlayer::tick(int channelState) {
    host_.channelState = channelState;
    face()->Timer1_Timer();
}

// The 40 s tone as the loaded channel, stopped at its start.
bool TestMiniPlayer::openTone() {
    stream_ = EngineTest::OpenWith(EngineTest::General, tone_);
    state_.StreamHandle = stream_;
    state_.TrackSeconds = ToneSeconds;
    return stream_ != 0;
}

// The user is typing into another window: the mini-player is not the active window.
std::unique_ptr<QLineEdit> TestMiniPlayer::activateAnotherWindow() {
    auto elsewhere = std::make_unique<QLineEdit>();
    elsewhere->setGeometry(300, 300, 100, 30);
    elsewhere->show();
    elsewhere->activateWindow();
    if (!QTest::qWaitForWindowActive(elsewhere.get()))
        return nullptr;
    return elsewhere;
}

std::pair<QWidget*, QPoint> TestMiniPlayer::target(Place place) {
    switch (place) {
    case Place::Button: return {face(), face()->Image1[TreeControl::Next]->geometry().center()};
    case Place::Background: return {face(), QPoint(60, 15)};
    case Place::Track:
    case Place::DisabledTrack: return {face()->PicProcrutka, QPoint(90, 3)};
    case Place::Fill: return {face()->PicScrolProk, QPoint(10, 4)};
    }
    return {};
}

void TestMiniPlayer::loadOpensAndCloseStopsTheRefresh() {
    QVERIFY(window_->isVisible());
    window_->close();
    QVERIFY(!window_->isVisible());
    QVERIFY(!face()->Timer1.isActive());

    window_->Form_Load();
    QVERIFY(window_->isVisible());
    QVERIFY(face()->Timer1.isActive());
    QCOMPARE(face()->Timer1.interval(), 200);
}

void TestMiniPlayer::tintsAreAndedIntoTheBackground_data() {
    QTest::addColumn<QList<int>>("indexes");
    QTest::addColumn<bool>("tinted");
    QTest::addColumn<QRgb>("mask");
    QTest::newRow("opened") << QList<int>{} << false << QRgb(0xFFFFFF);
    QTest::newRow("white") << QList<int>{0} << true << QRgb(0xFFFFFF);
    QTest::newRow("yellow") << QList<int>{1} << true << QRgb(0xFFFF00);
    QTest::newRow("green") << QList<int>{2} << true << QRgb(0x00FF00);
    QTest::newRow("green, then yellow") << QList<int>{2, 1} << true << QRgb(0xFFFF00);
    QTest::newRow("another index keeps the tint") << QList<int>{1, 3} << true << QRgb(0xFFFF00);
    QTest::newRow("another index adds none") << QList<int>{-1} << false << QRgb(0xFFFFFF);
}

// Pixels of the background between the buttons and under them show the picture ANDed with the tint.
void TestMiniPlayer::tintsAreAndedIntoTheBackground() {
    QFETCH(QList<int>, indexes);
    QFETCH(bool, tinted);
    QFETCH(QRgb, mask);
    const QImage lcd(QStringLiteral(":/art/mini_lcd.png"));
    QCOMPARE(lcd.size(), QSize(TreeControl::FaceWidth, TreeControl::FaceHeight));

    for (int index : indexes)
        face()->FonState(index);

    QCOMPARE(face()->Shape2->isVisible(), tinted);
    const QImage shown = face()->grab().toImage();
    for (QPoint background : {QPoint(28, 8), QPoint(60, 15), QPoint(1, 1)}) {
        const QRgb picture = lcd.pixel(background) & 0xFFFFFF;
        QVERIFY2(qRed(picture) && qGreen(picture) && qBlue(picture), "every channel must be there to be taken out");
        QCOMPARE(shown.pixel(background) & 0xFFFFFF, picture & mask);
    }
}

void TestMiniPlayer::tickShowsPlayOrPauseByTheChannel_data() {
    QTest::addColumn<int>("channelState");
    QTest::addColumn<bool>("playShown");
    QTest::newRow("playing") << int(PlaybackController::Playing) << false;
    QTest::newRow("paused") << int(PlaybackController::Paused) << true;
    QTest::newRow("stopped") << int(PlaybackController::Stopped) << true;
    QTest::newRow("other") << int(PlaybackController::Stalled) << false;
}

// The pause picture takes the play picture's place while the channel runs; the track takes
// presses only then.
void TestMiniPlayer::tickShowsPlayOrPauseByTheChannel() {
    QFETCH(int, channelState);
    QFETCH(bool, playShown);
    tick(playShown ? PlaybackController::Playing : PlaybackController::Paused);  // the other picture first

    tick(channelState);

    const auto& buttons = face()->Image1;
    QCOMPARE(buttons[TreeControl::Play]->isVisible(), playShown);
    QCOMPARE(buttons[TreeControl::Pause]->isVisible(), !playShown);
    QCOMPARE(buttons[TreeControl::Pause]->geometry(), buttons[TreeControl::Play]->geometry());
    QCOMPARE(face()->PicProcrutka->isEnabled(), !playShown);
}

void TestMiniPlayer::releaseShowsPlayOnlyWhilePaused_data() {
    QTest::addColumn<int>("channelState");
    QTest::addColumn<bool>("playShown");
    QTest::newRow("paused") << int(PlaybackController::Paused) << true;
    QTest::newRow("playing") << int(PlaybackController::Playing) << false;
    QTest::newRow("stopped: the pause picture until the next tick") << int(PlaybackController::Stopped) << false;
}

void TestMiniPlayer::releaseShowsPlayOnlyWhilePaused() {
    QFETCH(int, channelState);
    QFETCH(bool, playShown);
    tick(playShown ? PlaybackController::Playing : PlaybackController::Stopped);  // the other picture first
    host_.channelState = channelState;

    QTest::mouseClick(handle(), Qt::RightButton, {}, inWindow(face(), QPoint(60, 15)));
    QCOMPARE(face()->Image1[TreeControl::Play]->isVisible(), !playShown);  // the background refreshes nothing
    QTest::mouseClick(handle(), Qt::RightButton, {}, inWindow(face(), face()->Image1[TreeControl::Next]->geometry().center()));

    QCOMPARE(face()->Image1[TreeControl::Play]->isVisible(), playShown);
    QCOMPARE(face()->Image1[TreeControl::Pause]->isVisible(), !playShown);
}

void TestMiniPlayer::leftReleaseSendsTheButtonsCommand_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("channelState");
    QTest::addColumn<QStringList>("commands");
    QTest::newRow("previous") << int(TreeControl::Previous) << int(PlaybackController::Playing) << QStringList{"A"};
    QTest::newRow("play") << int(TreeControl::Play) << int(PlaybackController::Stopped) << QStringList{"PlayPause"};
    QTest::newRow("pause") << int(TreeControl::Pause) << int(PlaybackController::Playing) << QStringList{"PlayPause"};
    QTest::newRow("next") << int(TreeControl::Next) << int(PlaybackController::Paused) << QStringList{"D"};
    QTest::newRow("wheel area") << int(TreeControl::WheelArea) << int(PlaybackController::Playing) << QStringList{};
}

// The press highlights the button, the release takes both highlights off and sends the command;
// the wheel area hands the wheel to the receiver, taking the activation from the other window.
void TestMiniPlayer::leftReleaseSendsTheButtonsCommand() {
    QFETCH(int, button);
    QFETCH(int, channelState);
    QFETCH(QStringList, commands);
    tick(channelState);
    const auto elsewhere = activateAnotherWindow();
    QVERIFY(elsewhere);
    const QRect place = face()->Image1[button]->geometry();
    QVERIFY(face()->Image1[button]->isVisible());

    QTest::mousePress(handle(), Qt::LeftButton, {}, inWindow(face(), place.center()));
    QCOMPARE(face()->Image4->geometry(), place);
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, inWindow(face(), place.center()));

    QCOMPARE(host_.commands, commands);
    QVERIFY(face()->Image4->geometry().isEmpty());
    QVERIFY(face()->Image22->geometry().isEmpty());
    if (button == TreeControl::WheelArea) {
        QTRY_VERIFY(window_->isActiveWindow());
        QTRY_VERIFY(face()->cmbMouseWheel->hasFocus());
    }
}

void TestMiniPlayer::rightAndMiddleButtonsAnywhere_data() {
    QTest::addColumn<Place>("place");
    QTest::addColumn<int>("mouseButton");
    QTest::addColumn<bool>("sendsCommand");
    for (auto [name, place] : {std::pair{"button", Place::Button}, std::pair{"background", Place::Background},
                               std::pair{"track", Place::Track}, std::pair{"filled part", Place::Fill},
                               std::pair{"disabled track", Place::DisabledTrack}}) {
        QTest::addRow("right on the %s", name) << place << int(Qt::RightButton) << true;
        QTest::addRow("middle on the %s", name) << place << int(Qt::MiddleButton) << true;
    }
    QTest::newRow("left on the background") << Place::Background << int(Qt::LeftButton) << false;
    QTest::newRow("left on the disabled track") << Place::DisabledTrack << int(Qt::LeftButton) << false;
}

// The right button opens the main window's menu at the pointer and the middle one goes to the
// main window, once a click, wherever on the mini-player; neither seeks nor highlights.
void TestMiniPlayer::rightAndMiddleButtonsAnywhere() {
    QFETCH(Place, place);
    QFETCH(int, mouseButton);
    QFETCH(bool, sendsCommand);
    state_.TrackSeconds = 100;
    state_.PositionSeconds = 50;  // no channel: the tick keeps this position
    tick(place == Place::DisabledTrack ? PlaybackController::Paused : PlaybackController::Playing);
    QCOMPARE(face()->PicScrolProk->width(), 53);
    const auto [widget, pos] = target(place);

    QTest::mousePress(handle(), Qt::MouseButton(mouseButton), {}, inWindow(widget, pos));
    QVERIFY(face()->Image4->geometry().isEmpty());
    QTest::mouseRelease(handle(), Qt::MouseButton(mouseButton), {}, inWindow(widget, pos));
    QCoreApplication::processEvents();  // the middle button's call waits for the event loop

    QStringList expected;
    if (sendsCommand)
        expected << (mouseButton == Qt::RightButton ? RecordingHost::MenuAt(widget->mapToGlobal(pos))
                                                    : QStringLiteral("Middle"));
    QCOMPARE(host_.commands, expected);
    QCOMPARE(face()->PicScrolProk->width(), 53);
    QCOMPARE(face()->SeekSeconds(), 0);
}

void TestMiniPlayer::middleButtonMayDeleteTheMiniPlayer_data() {
    QTest::addColumn<Place>("place");
    QTest::newRow("button") << Place::Button;
    QTest::newRow("background") << Place::Background;
    QTest::newRow("track") << Place::Track;
}

// The main window closes the mini-player on the middle button; deleting it there must not pull
// the face away from under its own mouse event, so the call comes after the event.
void TestMiniPlayer::middleButtonMayDeleteTheMiniPlayer() {
    QFETCH(Place, place);
    bool called = false;
    TreeControl::Host host = host_.Callbacks();
    host.MiddleButton = [&] {
        called = true;
        window_.reset();
    };
    window_ = std::make_unique<frmMain>(host, state_);
    window_->move(WindowAt);
    window_->Form_Load();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    tick(PlaybackController::Playing);
    const QPointer<frmMain> miniPlayer = window_.get();
    const auto [widget, pos] = target(place);

    // Straight to the widget: the window's path would run the event loop before returning.
    QTest::mouseClick(widget, Qt::MiddleButton, {}, pos);
    QVERIFY2(!called, "the call waits until the click's events are done");

    QTRY_VERIFY(called);
    QVERIFY(!miniPlayer);
}

// The hover highlight sits on the button under the pointer, goes over the background, and the
// refresh takes it off once the pointer has left; pointing at the wheel area focuses the receiver
// once until then.
void TestMiniPlayer::highlightFollowsThePointerUntilItLeaves() {
    const auto& buttons = face()->Image1;
    QTest::mouseMove(face(), buttons[TreeControl::Previous]->geometry().center());
    QTRY_COMPARE(face()->Image22->geometry(), buttons[TreeControl::Previous]->geometry());
    QTest::mouseMove(face(), QPoint(60, 15));
    QTRY_VERIFY(face()->Image22->geometry().isEmpty());

    QTest::mouseMove(face(), buttons[TreeControl::WheelArea]->geometry().center());
    QTRY_COMPARE(face()->Image22->geometry(), buttons[TreeControl::WheelArea]->geometry());
    QVERIFY(face()->WheelClickDone);
    tick(PlaybackController::Playing);  // the pointer is still on the face
    QCOMPARE(face()->Image22->geometry(), buttons[TreeControl::WheelArea]->geometry());
    QVERIFY(face()->WheelClickDone);

    QCursor::setPos(FarFromTheWindow);
    tick(PlaybackController::Playing);
    QVERIFY(face()->Image22->geometry().isEmpty());
    QVERIFY(!face()->WheelClickDone);

    const auto elsewhere = activateAnotherWindow();
    QVERIFY(elsewhere);
    QTest::mouseMove(face(), buttons[TreeControl::WheelArea]->geometry().center());
    QTRY_VERIFY(face()->cmbMouseWheel->hasFocus());
}

void TestMiniPlayer::seekClick_data() {
    QTest::addColumn<bool>("onFill");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("filled");
    QTest::addColumn<int>("seconds");
    // The track is 107 pixels wide and filled to 53 before the click: the filled part goes to
    // int(106 / 107 * x), the second to int(filled * 40 / 107).
    QTest::newRow("right end: a second before the end") << false << 106 << 105 << 39;
    QTest::newRow("left end") << true << 0 << 0 << 0;
    QTest::newRow("middle") << false << 53 << 52 << 19;
    QTest::newRow("on the filled part") << true << 10 << 9 << 3;
}

void TestMiniPlayer::seekClick() {
    QFETCH(bool, onFill);
    QFETCH(int, x);
    QFETCH(int, filled);
    QFETCH(int, seconds);
    if (tone_.isEmpty())
        QSKIP("ffmpeg is needed to write the audio file");
    QVERIFY(openTone());
    QVERIFY(modBass::ChannelSetPosition(stream_, modBass::ChannelSeconds2Bytes(stream_, 20), modBass::PosByte));
    tick(PlaybackController::Playing);
    QCOMPARE(face()->PicScrolProk->width(), 53);
    const QPoint at(x, 3);
    QCOMPARE(face()->PicProcrutka->childAt(at) == face()->PicScrolProk, onFill);

    QTest::mouseClick(handle(), Qt::LeftButton, {}, inWindow(face()->PicProcrutka, at));

    QCOMPARE(face()->PicScrolProk->width(), filled);
    QCOMPARE(face()->SeekSeconds(), seconds);
    QCOMPARE(EngineTest::PositionSeconds(stream_), double(seconds));
    QVERIFY(host_.commands.isEmpty());
}

// Without a length no second can be worked out: the press goes back to the last target.
void TestMiniPlayer::seekWithoutALengthKeepsTheLastTarget() {
    if (tone_.isEmpty())
        QSKIP("ffmpeg is needed to write the audio file");
    QVERIFY(openTone());
    tick(PlaybackController::Playing);
    QTest::mouseClick(handle(), Qt::LeftButton, {}, inWindow(face()->PicProcrutka, QPoint(53, 3)));
    QCOMPARE(face()->SeekSeconds(), 19);
    QVERIFY(modBass::ChannelSetPosition(stream_, modBass::ChannelSeconds2Bytes(stream_, 30), modBass::PosByte));
    state_.TrackSeconds = 0;

    QTest::mouseClick(handle(), Qt::LeftButton, {}, inWindow(face()->PicProcrutka, QPoint(106, 3)));

    QCOMPARE(face()->PicScrolProk->width(), 105);
    QCOMPARE(face()->SeekSeconds(), 19);
    QCOMPARE(EngineTest::PositionSeconds(stream_), 19.0);
}

void TestMiniPlayer::fillFollowsThePosition_data() {
    QTest::addColumn<double>("at");
    QTest::addColumn<int>("trackSeconds");
    QTest::addColumn<int>("positionSeconds");
    QTest::addColumn<int>("filled");
    QTest::newRow("start") << 0.0 << ToneSeconds << 0 << 0;
    QTest::newRow("10 s of 40") << 10.0 << ToneSeconds << 10 << 26;
    QTest::newRow("10.4 s rounds down") << 10.4 << ToneSeconds << 10 << 26;
    QTest::newRow("10.5 s rounds to the even 10") << 10.5 << ToneSeconds << 10 << 26;
    QTest::newRow("11.5 s rounds to the even 12") << 11.5 << ToneSeconds << 12 << 32;
    QTest::newRow("last second") << 39.6 << ToneSeconds << 40 << 107;
    QTest::newRow("no length: the filled part stays") << 10.0 << 0 << 10 << 53;
}

// The refresh reads the channel's position into PositionSeconds and fills the track to its share.
void TestMiniPlayer::fillFollowsThePosition() {
    QFETCH(double, at);
    QFETCH(int, trackSeconds);
    QFETCH(int, positionSeconds);
    QFETCH(int, filled);
    if (tone_.isEmpty())
        QSKIP("ffmpeg is needed to write the audio file");
    QVERIFY(openTone());
    QVERIFY(modBass::ChannelSetPosition(stream_, modBass::ChannelSeconds2Bytes(stream_, 20), modBass::PosByte));
    tick(PlaybackController::Playing);
    QCOMPARE(face()->PicScrolProk->width(), 53);
    state_.TrackSeconds = trackSeconds;
    QVERIFY(modBass::ChannelSetPosition(stream_, modBass::ChannelSeconds2Bytes(stream_, at), modBass::PosByte));

    tick(PlaybackController::Playing);

    QCOMPARE(state_.PositionSeconds, positionSeconds);
    QCOMPARE(face()->PicScrolProk->width(), filled);
}

void TestMiniPlayer::oneWheelNotchSendsOneCommand_data() {
    QTest::addColumn<int>("angle");
    QTest::addColumn<QString>("command");
    QTest::newRow("forward: louder") << 120 << "W";
    QTest::newRow("back: softer") << -120 << "S";
}

// While another window is active the wheel does nothing here; pointing at the wheel area gives
// the receiver the wheel, and every notch is one command with the list back at "Idle".
void TestMiniPlayer::oneWheelNotchSendsOneCommand() {
    QFETCH(int, angle);
    QFETCH(QString, command);
    const auto elsewhere = activateAnotherWindow();
    QVERIFY(elsewhere);
    // A turn over the face is not used there and travels up to the window; the toolkit does that
    // for the window system's events only, so the test delivers it at the window.
    const auto notch = [this, angle] {
        const QPointF at = face()->Image1[TreeControl::WheelArea]->geometry().center();
        QWheelEvent wheel(at, window_->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(window_.get(), &wheel);
    };
    notch();
    QVERIFY(host_.commands.isEmpty());

    QTest::mouseMove(face(), face()->Image1[TreeControl::WheelArea]->geometry().center());
    QTRY_VERIFY(face()->cmbMouseWheel->hasFocus());
    notch();
    QCOMPARE(host_.commands, QStringList{command});
    QCOMPARE(face()->cmbMouseWheel->currentText(), QStringLiteral("Idle"));
    notch();
    QCOMPARE(host_.commands, QStringList({command, command}));
    QCOMPARE(face()->cmbMouseWheel->currentText(), QStringLiteral("Idle"));
}

QTEST_MAIN(TestMiniPlayer)
#include "tst_mini_player.moc"
