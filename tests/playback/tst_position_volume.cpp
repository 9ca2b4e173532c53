// The seek bar, the volume knob and the balance knob of a real main window: clicks and drags as
// mouse events, the two volume divisors, the knob's travel through the wheel receiver, the
// balance ends, the knob positions in the settings file, and the heard level following "W"/"S".

#include "EngineTestSupport.h"
#include "INI.h"
#include "Mscloll.h"
#include "PlayerWindow.h"
#include "VolumeBalance.h"

#include <QLabel>
#include <QMouseEvent>

using namespace PlayerTest;

namespace {

// Sends one mouse event to `widget` at `x` (its own coordinates), as the window system would.
void sendMouse(QWidget* widget, QEvent::Type type, int x, Qt::MouseButtons held) {
    const QPointF local(x, 5);
    // Qt reports a move with no changed button, while a press or release names the button that
    // changed. The buttons still down travel separately in `held`.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, widget->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Drags a knob so that its left edge should land at `left`, without letting go.
void dragKnobTo(QWidget* knob, int left) {
    sendMouse(knob, QEvent::MouseButtonPress, 9, Qt::LeftButton);
    // The move is relative to the knob, so its present place is taken off and the grip at 9 (19 /
    // 2) added back. From 21 to a target of 54 the pointer goes to 54 - 21 + 9 = 42, which is 33
    // pixels right of the press.
    sendMouse(knob, QEvent::MouseMove, left - knob->x() + 19 / 2, Qt::LeftButton);
}

// Qt gives the button state after the event, so a release of the left button comes with none held.
void release(QWidget* widget) { sendMouse(widget, QEvent::MouseButtonRelease, 9, Qt::NoButton); }

float pan(modBass::DWORD handle) {
    // 99 lies outside the pan range of -1 to 1, so a read that fails cannot pass for a real
    // balance.
    float value = 99;
    modBass::ChannelGetAttribute(handle, modBass::AttribPan, &value);
    return value;
}

}  // namespace

class TestPositionVolume : public QObject {
    Q_OBJECT
private slots:
    void init();
    void seekClickLandsOnTheSecondUnderThePointer_data();
    void seekClickLandsOnTheSecondUnderThePointer();
    void seekBarWithoutALengthDoesNothing();
    void hoverPreviewsTheTime();
    void volumeDragAndRelease_data();
    void volumeDragAndRelease();
    void volumeScaleClick();
    void volumeCommandsMoveTheKnobTwoPixels_data();
    void volumeCommandsMoveTheKnobTwoPixels();
    void wheelStepsTheKnobOnePixel();
    void balanceKnob();
    void knobPositionsInTheSettingsFile_data();
    void knobPositionsInTheSettingsFile();
    void heardLevelFollowsTheVolumeCommands();

private:
    std::unique_ptr<Folders> folders_;
};

// Qt Test calls this before each test function and again for each data row, so a settings file or
// knob place from one row does not carry over to the next.
void TestPositionVolume::init() {
    Renew(folders_);
    QCursor::setPos(0, 0);
}

// The rows hold names instead of pixels because the bar's width is known once the window exists;
// the test works out x and the expected second from it.
void TestPositionVolume::seekClickLandsOnTheSecondUnderThePointer_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("left edge") << "left";
    QTest::newRow("middle") << "middle";
    QTest::newRow("far right") << "right";
    QTest::newRow("on the filled part") << "filled";
}

// A 200 s track, paused so the position stays where the click put it.
void TestPositionVolume::seekClickLandsOnTheSecondUnderThePointer() {
    QFETCH(QString, where);
    if (!Fixtures::HaveFfmpeg())
        QSKIP("ffmpeg is needed to write the audio files");
    auto window = StartMainWindow();
    QVERIFY(window);
    const QString path = LongTone(folders_->audio.path(), "long", 200);
    QVERIFY(!path.isEmpty());
    FillList(*window, {path});
    window->ucHyperListNG1_eHItemDblClick(0);
    // The click turns a pixel into a time through the track's length, so the length has to be in
    // place before the bar is pressed.
    QTRY_COMPARE_WITH_TIMEOUT(window->state.TrackSeconds, 200, 2000);
    window->BotPlayStop_Click();  // pause
    QWidget* bar = window->PicProcrutka;
    const int width = bar->width();

    int x = 0;
    double expected = 0;
    if (where == "middle") {
        x = width / 2;
        expected = 100;
    } else if (where == "right") {
        // The last pixel stands for 200 - 200 / width seconds. For a bar at least 100 pixels wide
        // that is between 198 and 200, inside the one-second tolerance around 199.
        x = width - 1;
        expected = 199;
    } else if (where == "filled") {
        // The fill is made 10 pixels wider than the quarter point so that the press falls on it
        // and not on the bar beneath. A quarter of 200 s is 50 s.
        window->PicScrolProk->resize(width / 4 + 10, window->PicScrolProk->height());
        x = width / 4;
        expected = 50;
    }
    QWidget* target = where == "filled" ? window->PicScrolProk : bar;
    QTest::mousePress(target, Qt::LeftButton, {}, QPoint(x, 5));

    QVERIFY2(std::abs(HeardSeconds(*window) - expected) <= 1.0, qPrintable(QString::number(HeardSeconds(*window))));
    // The product is x - x / width, cut to a whole number, so a press inside the bar leaves the
    // fill one pixel short of x: with a width of 800, x = 400 gives 399.5 and so 399.
    QCOMPARE(window->PicScrolProk->width(), int((width - 1.0) / width * x));
    // A press on the seek bar hands the focus to the wheel receiver, which the wheel test below
    // also needs focused.
    QCOMPARE(QApplication::focusWidget()->objectName(), "cmbMouseWheel");
}

void TestPositionVolume::seekBarWithoutALengthDoesNothing() {
    auto window = StartMainWindow();
    QVERIFY(window);
    // With no track loaded there is no length to seek in. The odd width of 33 would show a fill
    // that was redrawn anyway.
    window->PicScrolProk->resize(33, window->PicScrolProk->height());
    const QString label = window->Label5->text();
    QTest::mousePress(window->PicProcrutka, Qt::LeftButton, {}, QPoint(200, 5));
    sendMouse(window->PicProcrutka, QEvent::MouseMove, 150, Qt::NoButton);
    QCOMPARE(window->PicScrolProk->width(), 33);
    QCOMPARE(window->Label5->text(), label);
}

void TestPositionVolume::hoverPreviewsTheTime() {
    auto window = StartMainWindow();
    QVERIFY(window);
    // The preview needs the length alone, so no track is opened. Half of 125 s is 62.5 s, shown as
    // 1:02 because the fraction is dropped.
    window->state.TrackSeconds = 125;
    QWidget* bar = window->PicProcrutka;
    sendMouse(bar, QEvent::MouseMove, bar->width() / 2, Qt::NoButton);
    QCOMPARE(window->Label5->text(), "1:02");
    QCOMPARE(window->PicStatPoz->x(), bar->x() + bar->width() / 2);
}

void TestPositionVolume::volumeDragAndRelease_data() {
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("knob");
    QTest::addColumn<int>("dragLevel");
    QTest::addColumn<int>("releaseLevel");
    // While dragging, the level is 54 * 10000 / 108 = 5000; letting go works it out again as 54 *
    // 10000 / 106 = 5094, though the knob has not moved.
    QTest::newRow("54: divisor 108, then 106") << 54 << 54 << 5000 << 5094;
    // The right end counts as full volume even during the drag, where 106 * 10000 / 108 would give
    // 9814.
    QTest::newRow("past the right end") << 200 << 106 << 10000 << 10000;
    QTest::newRow("past the left end") << -30 << 0 << 0 << 0;
}

void TestPositionVolume::volumeDragAndRelease() {
    QFETCH(int, target);
    QFETCH(int, knob);
    QFETCH(int, dragLevel);
    QFETCH(int, releaseLevel);
    auto window = StartMainWindow();
    QVERIFY(window);
    VolumeBalance& volume = window->Volume();

    dragKnobTo(volume.PicRuh, target);
    QCOMPARE(volume.PicRuh->x(), knob);
    QCOMPARE(window->state.VolumeLevel, dragLevel);

    release(volume.PicRuh);
    QCOMPARE(volume.PicRuh->x(), knob);
    QCOMPARE(window->state.VolumeLevel, releaseLevel);
    QCOMPARE(window->state.OverlayText, QString::number(releaseLevel / 100));
}

// A press on the scale at x pixels puts the knob's left at (15 x - 200) div 15.
void TestPositionVolume::volumeScaleClick() {
    auto window = StartMainWindow();
    QVERIFY(window);
    QLabel* scale = window->Volume().LabScrolInd;
    sendMouse(scale, QEvent::MouseButtonPress, 50, Qt::LeftButton);
    // (15 * 50 - 200) div 15 is 550 div 15 = 36, and the level uses the drag's divisor: 36 * 10000
    // / 108 = 3333. The press at 2 below gives a negative place, which is held at 0.
    QCOMPARE(window->Volume().PicRuh->x(), 36);
    QCOMPARE(window->state.VolumeLevel, 3333);
    sendMouse(scale, QEvent::MouseButtonPress, 2, Qt::LeftButton);
    QCOMPARE(window->Volume().PicRuh->x(), 0);
    QCOMPARE(window->state.VolumeLevel, 0);
}

void TestPositionVolume::volumeCommandsMoveTheKnobTwoPixels_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("expected");
    QTest::newRow("W at 54") << 54 << "W" << 56;
    QTest::newRow("S at 54") << 54 << "S" << 52;
    QTest::newRow("W at 104 reaches the end") << 104 << "W" << 106;
    // A full step would end at 107, past the last place of 106, so the command is dropped and not
    // shortened. The same holds for "S" at 1, which would end at -1.
    QTest::newRow("W at 105 does nothing") << 105 << "W" << 105;
    QTest::newRow("S at 2 reaches 0") << 2 << "S" << 0;
    QTest::newRow("S at 1 does nothing") << 1 << "S" << 1;
}

void TestPositionVolume::volumeCommandsMoveTheKnobTwoPixels() {
    QFETCH(int, start);
    QFETCH(QString, command);
    QFETCH(int, expected);
    auto window = StartMainWindow();
    QVERIFY(window);
    QWidget* knob = window->Volume().PicRuh;
    knob->move(start, knob->y());
    // No knob place gives a level of -1, so finding it afterwards proves that a refused command
    // left the level alone.
    window->state.VolumeLevel = -1;

    window->KeyClick(command);

    QCOMPARE(knob->x(), expected);
    QCOMPARE(window->state.VolumeLevel, expected == start ? -1 : int(expected * 10000.0 / 106));
}

// One notch forward over the window, with the receiver focused: the knob moves one pixel and
// the level follows with the receiver's divisor.
void TestPositionVolume::wheelStepsTheKnobOnePixel() {
    auto window = StartMainWindow();
    QVERIFY(window);
    window->Volume().PicRuh->move(54, 0);
    window->Volume().ReleaseVolumeKnob();  // the receiver takes the knob's place
    QWidget* selector = window->Mscloll1->findChild<QWidget*>("cmbMouseWheel");
    QTRY_VERIFY(selector->hasFocus());
    const QPointF at(5, 5);
    // An angle delta of 120 is one notch of a common wheel, and a positive one turns away from the
    // user.
    QWheelEvent notch(at, window->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.get(), &notch);
    QCOMPARE(window->Volume().PicRuh->x(), 55);
    // 55 * 10000 / 106 = 5188.7, cut to 5188; the overlay shows its whole hundreds, 51.
    QCOMPARE(window->state.VolumeLevel, 5188);
    QCOMPARE(window->state.OverlayText, "51");
}

void TestPositionVolume::balanceKnob() {
    if (!Fixtures::HaveFfmpeg())
        QSKIP("ffmpeg is needed to write the audio files");
    auto window = StartMainWindow();
    QVERIFY(window);
    FillList(*window, {Tone(folders_->audio.path(), "tone", 5)});
    window->ucHyperListNG1_eHItemDblClick(0);
    const modBass::DWORD handle = window->state.StreamHandle;
    VolumeBalance& balance = window->Volume();
    QCOMPARE(window->state.BalanceStep, 9);
    // Pan is (10 - step) / 10, so the starting step of 9 gives 0.1 and step 14 below gives -0.4.
    // The overlay shows the distance from step 10.
    QCOMPARE(pan(handle), 0.1f);

    dragKnobTo(balance.PicScrBalans, 60);  // step 14: four steps left of the centre
    QCOMPARE(window->state.BalanceStep, 14);
    QCOMPARE(window->state.OverlayText, "4");
    QCOMPARE(pan(handle), -0.4f);

    // Emptied first, so that text still missing after the drag proves the end stop wrote none. The
    // step does change to 0 there, while the pan keeps its last value.
    window->state.OverlayText.clear();
    dragKnobTo(balance.PicScrBalans, -20);  // the drag stops at the end without a new pan
    QCOMPARE(balance.PicScrBalans->x(), 0);
    QCOMPARE(window->state.BalanceStep, 0);
    QCOMPARE(pan(handle), -0.4f);
    QCOMPARE(window->state.OverlayText, QString());

    // Unlike the drag, a press on the scale does apply the end: step 0 gives pan 1 and step 20
    // gives -1. The overlay reads "0" at both ends, not the distance of 10.
    sendMouse(balance.LabScrolBalans, QEvent::MouseButtonPress, 1, Qt::LeftButton);  // left end
    QCOMPARE(window->state.BalanceStep, 0);
    QCOMPARE(pan(handle), 1.0f);
    QCOMPARE(window->state.OverlayText, "0");
    sendMouse(balance.LabScrolBalans, QEvent::MouseButtonPress, balance.LabScrolBalans->width() - 1, Qt::LeftButton);
    QCOMPARE(balance.PicScrBalans->x(), VolumeBalance::BalanceTravel);
    QCOMPARE(window->state.BalanceStep, 20);
    QCOMPARE(pan(handle), -1.0f);
    QCOMPARE(window->state.OverlayText, "0");
}

void TestPositionVolume::knobPositionsInTheSettingsFile_data() {
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<int>("volumeKnob");
    QTest::addColumn<int>("balanceKnob");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("step");
    QTest::newRow("no settings") << QByteArray() << 21 << 39 << 1944 << 9;
    QTest::newRow("stored") << QByteArray("[fv]\r\nv=60\r\nb=70\r\n") << 60 << 70 << 5555 << 17;
    // Loading holds the volume knob at 108, two pixels beyond the 106 where a drag stops, and uses
    // 108 as divisor too: 21 gives 1944, 60 gives 5555 and 108 gives 10000.
    QTest::newRow("out of the tracks") << QByteArray("[fv]\r\nv=500\r\nb=-5\r\n") << 108 << 0 << 10000 << 0;
}

void TestPositionVolume::knobPositionsInTheSettingsFile() {
    QFETCH(QByteArray, section);
    QFETCH(int, volumeKnob);
    QFETCH(int, balanceKnob);
    QFETCH(int, level);
    QFETCH(int, step);
    // The file has to be written before the window starts, since the knobs take their places from
    // it then.
    if (!section.isEmpty())
        QVERIFY(TempProgramFolder::WriteSettings(section));
    auto window = StartMainWindow();
    QVERIFY(window);
    QCOMPARE(window->Volume().PicRuh->x(), volumeKnob);
    QCOMPARE(window->Volume().PicScrBalans->x(), balanceKnob);
    QCOMPARE(window->state.VolumeLevel, level);
    QCOMPARE(window->state.BalanceStep, step);

    // Moving the widgets directly leaves the level and step as they were, so the values saved on
    // closing must come from the knobs' own places.
    window->Volume().PicRuh->move(30, 0);
    window->Volume().PicScrBalans->move(40, 0);
    window->close();
    const QString file = ProgramFolder::SettingsPath();
    QCOMPARE(INI::ReadSetting(file, "fv", "v", ""), "30");
    QCOMPARE(INI::ReadSetting(file, "fv", "b", ""), "40");
}

// The knob at 54 plays at level 5000; ten "S" later it is at 34, level 3207, and the heard
// tone is that much softer.
void TestPositionVolume::heardLevelFollowsTheVolumeCommands() {
    if (!Fixtures::HaveFfmpeg())
        QSKIP("ffmpeg is needed to write the audio files");
    const QString tone = Tone(folders_->audio.path(), "tone", 4);
    QVERIFY(TempProgramFolder::WriteSettings("[fv]\r\nv=54\r\n"));
    EngineTest::DiskListener listener(folders_->audio.path());
    QVERIFY(listener.Started());
    frmMainCentr window;  // the listener holds the device, so the window is not started
    // These two calls do by hand the part of the start that this test needs: a list to play from
    // and the stored knob place, 54 * 10000 / 108 = 5000.
    window.SetUpListControl();
    window.LoadVolumeSettings();
    FillList(window, {tone});
    window.ucHyperListNG1_eHItemDblClick(0);
    QTest::qWait(1500);
    for (int press = 0; press < 10; ++press)
        window.KeyClick("S");
    QCOMPARE(window.Volume().PicRuh->x(), 34);
    // Ten steps of two pixels lead from 54 to 34, and the commands use the other divisor: 34 *
    // 10000 / 106 = 3207.
    QCOMPARE(window.state.VolumeLevel, 3207);
    QTest::qWait(1500);

    const EngineTest::Heard heard = listener.Stop();
    // The commands come about 1.5 s into the tone. One slice ends well before that and the other
    // starts well after it, so neither holds the change itself.
    const double before = EngineTest::Rms(EngineTest::Heard::Slice(heard.left, 0.2, 0.8));
    const double after = EngineTest::Rms(EngineTest::Heard::Slice(heard.left, 2.1, 0.6));
    // A silent recording would make the ratio below meaningless, so the first slice must hold a
    // real tone. The expected ratio is 3207 / 5000, about 0.64, as loudness follows the level in a
    // straight line.
    QVERIFY(before > 0.05);
    QVERIFY2(std::abs(after / before - 3207.0 / 5000) < 0.03, qPrintable(QString::number(after / before)));
}

QTEST_MAIN(TestPositionVolume)
#include "tst_position_volume.moc"
