// The command vocabulary and the keyboard poll on a real, active main window: key presses are
// delivered as Qt key events and reach KeyClick only through the poll, in its order, only while
// the window is in front and the playlist name box does not have the focus.

#include "CmdBtn.h"
#include "KeyCommands.h"
#include "ModalAnswer.h"
#include "Mscloll.h"
#include "PlaybackController.h"
#include "PlayerWindow.h"
#include "VolumeBalance.h"

#include <QLineEdit>
#include <QMessageBox>

using namespace PlayerTest;

namespace {
// Gives an empty name when no widget has the focus, so a comparison fails in the ordinary way and
// no null pointer is followed.
QString focusName() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
}  // namespace

// Each test gets its window from startActive() and then sends keys to the focused widget. Most
// call TimerKeyState_Timer() themselves to fix the moment of the poll; the tapped keys are left to
// the running timer. Results are read from the knob's position, the current row, the playback
// state, the focus or the window state.
class TestKeyCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tappedKeysSendTheirCommand_data();
    void tappedKeysSendTheirCommand();
    void heldKeyRepeatsOnEveryPoll();
    void arrowsAreTheListsWhileItHasTheFocus_data();
    void arrowsAreTheListsWhileItHasTheFocus();
    void noCommandsWhileThePollMustWait_data();
    void noCommandsWhileThePollMustWait();
    void shiftAShowsItsMessageAndThenSendsA();
    void keysAnsweringTheShiftAMessageSendNothing();
    void f11_data();
    void f11();
    void textsOutsideTheVocabularyDoNothing_data();
    void textsOutsideTheVocabularyDoNothing();
    void clickOnTheBackgroundHandsTheWheelBack();
    void shapeBlinksWhileTheListIsHidden();

private:
    // Returns null when a step fails. The Qt Test macros leave a function with a plain return and
    // so cannot be used here, which is why each caller checks the pointer.
    std::unique_ptr<frmMainCentr> startActive(int rows = 2);

    // Declared before window_ and therefore destroyed after it, so the window goes before the
    // folders that hold its tone.
    std::unique_ptr<Folders> folders_;
    std::unique_ptr<frmMainCentr> window_;
};

// A skip here skips the test function that was about to run, so startActive() can count on ffmpeg.
void TestKeyCommands::init() {
    if (!Fixtures::HaveFfmpeg())
        QSKIP("ffmpeg is needed to write the audio files");
    Renew(folders_);
}

// Runs after a failed test too, so no window stays in front to take the keys of the next test, and
// the old one is gone before init() renews the folders.
void TestKeyCommands::cleanup() { window_.reset(); }

// A started window in front, with `rows` rows of a 40 s tone, the knob at 54, nothing playing
// and the keyboard focus on the wheel receiver.
std::unique_ptr<frmMainCentr> TestKeyCommands::startActive(int rows) {
    auto window = StartMainWindow();
    if (!window)
        return nullptr;
    const QString tone = LongTone(folders_->audio.path(), "tone", 40);
    if (tone.isEmpty())
        return nullptr;
    // All rows name the same file, so a change of track can be told by CurrentIndex but not by the
    // path.
    FillList(*window, QStringList(rows, tone));
    // A fixed start for the knob makes the expected positions plain numbers: W gives 56 and S
    // gives 52.
    window->Volume().PicRuh->move(54, 0);
    window->activateWindow();
    // The poll passes on keys only while the window is in front, so a window that does not become
    // active is of no use to the tests.
    if (!QTest::qWaitForWindowActive(window.get()))
        return nullptr;
    // This comes last because becoming active may move the focus, and with the list focused the
    // arrow keys would belong to the list.
    window->Mscloll1->Ficus();
    return window;
}

// One W or S moves the knob by 2 from 54. Space plays the current row 0, while D goes to row 1 and
// plays it.
void TestKeyCommands::tappedKeysSendTheirCommand_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("knob");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("playing");
    QTest::newRow("W") << int(Qt::Key_W) << 56 << 0 << false;
    QTest::newRow("S") << int(Qt::Key_S) << 52 << 0 << false;
    QTest::newRow("Space") << int(Qt::Key_Space) << 54 << 0 << true;
    QTest::newRow("D") << int(Qt::Key_D) << 54 << 1 << true;
}

// A tap between two polls is caught by the next poll, once, through the running timer.
void TestKeyCommands::tappedKeysSendTheirCommand() {
    QFETCH(int, key);
    QFETCH(int, knob);
    QFETCH(int, row);
    QFETCH(bool, playing);
    window_ = startActive();
    QVERIFY(window_);
    // The tap below is left to this timer, and without it the waits would simply run out.
    QVERIFY(window_->Keys().KeyStateTimerRunning());

    // A click is a press and a release in one, so the key is already up when the next poll looks.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));

    // For W and S the first wait is met at once because nothing should play, and the second then
    // waits for the knob to arrive.
    QTRY_COMPARE_WITH_TIMEOUT(window_->ChannelState() == 1, playing, 2000);
    QTRY_COMPARE_WITH_TIMEOUT(window_->Volume().PicRuh->x(), knob, 2000);
    QCOMPARE(window_->state.CurrentIndex, row);
    // Two more polls must change nothing. If the tap were sent again, W would take the knob on to
    // 58.
    QTest::qWait(2 * KeyCommands::PollIntervalMs);
    QCOMPARE(window_->Volume().PicRuh->x(), knob);
    QCOMPARE(window_->state.CurrentIndex, row);
}

void TestKeyCommands::heldKeyRepeatsOnEveryPoll() {
    window_ = startActive();
    QVERIFY(window_);
    QWidget* knob = window_->Volume().PicRuh;
    // The key is pressed and not released, so it counts as held for the polls that follow.
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_W);
    for (int poll = 1; poll <= 3; ++poll) {
        // Calling the poll directly makes the number of repeats exact: the knob stands at 56, 58
        // and 60 after the three calls.
        window_->Keys().TimerKeyState_Timer();
        QCOMPARE(knob->x(), 54 + 2 * poll);
    }
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_W);
    // A poll after the release must add nothing. The presses already sent must not count once more
    // as a tap, which would give 62.
    window_->Keys().TimerKeyState_Timer();
    QCOMPARE(knob->x(), 60);
}

void TestKeyCommands::arrowsAreTheListsWhileItHasTheFocus_data() {
    QTest::addColumn<bool>("listFocused");
    QTest::addColumn<int>("key");
    QTest::newRow("Down, list focused") << true << int(Qt::Key_Down);
    QTest::newRow("Down, other control focused") << false << int(Qt::Key_Down);
    QTest::newRow("Right, list focused") << true << int(Qt::Key_Right);
    QTest::newRow("Right, other control focused") << false << int(Qt::Key_Right);
}

// Without the list's focus Down hands the keyboard to the wheel receiver and Right seeks 15 s on.
void TestKeyCommands::arrowsAreTheListsWhileItHasTheFocus() {
    QFETCH(bool, listFocused);
    QFETCH(int, key);
    window_ = startActive();
    QVERIFY(window_);
    // Right can seek only in a track that plays, so row 0 is started first.
    window_->ucHyperListNG1_eHItemDblClick(0);
    window_->Playback().tmrPlugins_Timer();  // PositionSeconds measured: 0
    // A child of the main window keeps that window in front, and a name other than "Text1" does
    // not hold the poll back. The two rows then differ only in whether the list has the focus.
    auto* other = new QLineEdit(window_.get());
    other->setObjectName("other");
    other->show();
    // The focus goes to the tree view inside the list control, since that is the widget which
    // takes the list's keys.
    QWidget* target = listFocused ? static_cast<QWidget*>(window_->ucHyperListNG1->findChild<QTreeView*>()) : other;
    target->setFocus();
    QTRY_VERIFY(target->hasFocus());

    QTest::keyClick(target, Qt::Key(key));
    window_->Keys().TimerKeyState_Timer();

    // Both checks are reversed by listFocused: the effect must be there with the other control
    // focused and absent with the list. Seeking starts from 0 and goes 15 s on, and 14.9 leaves a
    // little room for rounding.
    if (key == Qt::Key_Down)
        QCOMPARE(focusName() == "cmbMouseWheel", !listFocused);
    else
        QCOMPARE(HeardSeconds(*window_) >= 14.9, !listFocused);
}

void TestKeyCommands::noCommandsWhileThePollMustWait_data() {
    QTest::addColumn<QString>("reason");
    QTest::newRow("typing in the name box") << "Text1";
    QTest::newRow("another window in front") << "other window";
}

// Keys pressed while the poll waits never become commands, not even after it goes on.
void TestKeyCommands::noCommandsWhileThePollMustWait() {
    QFETCH(QString, reason);
    window_ = startActive();
    QVERIFY(window_);
    std::unique_ptr<QWidget> otherWindow;
    QWidget* typingInto = nullptr;
    if (reason == "Text1") {
        // The object name is what matters here. The line edit called "other" in the arrows test
        // lets commands through, while one called "Text1" makes the poll wait.
        auto* nameBox = new QLineEdit(window_.get());
        nameBox->setObjectName("Text1");
        nameBox->show();
        nameBox->setFocus();
        QTRY_VERIFY(nameBox->hasFocus());
        typingInto = nameBox;
    } else {
        // Without a parent the line edit is a window of its own and can take the main window's
        // place in front.
        otherWindow = std::make_unique<QLineEdit>();
        otherWindow->show();
        otherWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(otherWindow.get()));
        typingInto = otherWindow.get();
    }

    // The text holds W, S, D and Space, each of which is a command when the poll is not waiting.
    QTest::keyClicks(typingInto, "w s d");
    window_->Keys().TimerKeyState_Timer();
    // The typed text shows that the keys did arrive, so the missing commands are not due to lost
    // key events.
    QCOMPARE(qobject_cast<QLineEdit*>(typingInto)->text(), "w s d");

    // Both reasons to wait are now lifted: the other window is destroyed, and Ficus() takes the
    // focus out of the name box. In the name box row there is no other window and the reset does
    // nothing.
    otherWindow.reset();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    window_->Mscloll1->Ficus();
    // This poll is free to send again, so a key remembered from the waiting time would come out
    // here.
    window_->Keys().TimerKeyState_Timer();
    // W and S together would bring the knob back to 54, so the row and the playback state matter
    // as well: D would select row 1 and start it.
    QCOMPARE(window_->Volume().PicRuh->x(), 54);
    QCOMPARE(window_->state.CurrentIndex, 0);
    QVERIFY(window_->ChannelState() != 1);
}

// Holding Shift and A sends "Shift + A" (the message) and then "A" (previous row), in one poll.
void TestKeyCommands::shiftAShowsItsMessageAndThenSendsA() {
    window_ = startActive();
    QVERIFY(window_);
    // Starting from row 1 makes the previous row a visible change, from 1 to 0.
    window_->ucHyperListNG1_eHItemDblClick(1);
    QString shown;
    // The handler has to be ready before the poll, because the poll does not return until the
    // message box is closed.
    ModalAnswer<QMessageBox> answer([&](QMessageBox* box) {
        shown = box->text();
        box->accept();
    });
    QWidget* focus = QApplication::focusWidget();
    // Neither key is released before the poll, so it finds both of them down.
    QTest::keyPress(focus, Qt::Key_Shift);
    QTest::keyPress(focus, Qt::Key_A, Qt::ShiftModifier);

    window_->Keys().TimerKeyState_Timer();

    QVERIFY(answer.seen());
    QCOMPARE(shown, "Shift + A");
    QCOMPARE(window_->state.CurrentIndex, 0);
    QTest::keyRelease(focus, Qt::Key_A, Qt::ShiftModifier);
    QTest::keyRelease(focus, Qt::Key_Shift);
}

// The message box of "Shift + A" runs inside the poll; Space pressed to close it belongs to the
// box and must not toggle playback when the poll goes on.
void TestKeyCommands::keysAnsweringTheShiftAMessageSendNothing() {
    window_ = startActive();
    QVERIFY(window_);
    ModalAnswer<QMessageBox> answer([](QMessageBox* box) {
        // The key goes to whatever has the focus in the box, or to the box itself if nothing has
        // it yet.
        QWidget* button = box->focusWidget() ? box->focusWidget() : box;
        QTest::keyClick(button, Qt::Key_Space);
        // The box must be closed in any case, or the poll that opened it would not return.
        if (box->isVisible())  // the key alone did not close it
            box->accept();
    });
    QWidget* focus = QApplication::focusWidget();
    // Here A is tapped and Shift is up again before the poll, which must still recognise the
    // combination from what was pressed since the last one.
    QTest::keyPress(focus, Qt::Key_Shift);
    QTest::keyClick(focus, Qt::Key_A, Qt::ShiftModifier);
    QTest::keyRelease(focus, Qt::Key_Shift);

    window_->Keys().TimerKeyState_Timer();

    QVERIFY(answer.seen());
    // A Space that slipped through would have started row 0, and the button's caption would no
    // longer be "Play".
    QCOMPARE(window_->ChannelState() == 1, false);
    QCOMPARE(window_->BotPlayStop->Caption(), "Play");
    QCOMPARE(window_->state.CurrentIndex, 0);
}

void TestKeyCommands::f11_data() {
    // Taken together the rows show that F11 does not lead back to the maximised state: from there
    // it goes to normal, and then between minimised and normal.
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("maximised becomes normal") << int(Qt::WindowMaximized) << int(Qt::WindowNoState);
    QTest::newRow("normal is minimised") << int(Qt::WindowNoState) << int(Qt::WindowMinimized);
    QTest::newRow("minimised becomes normal") << int(Qt::WindowMinimized) << int(Qt::WindowNoState);
}

void TestKeyCommands::f11() {
    QFETCH(int, before);
    QFETCH(int, after);
    window_ = startActive();
    QVERIFY(window_);
    window_->setWindowState(Qt::WindowStates(before));
    // KeyClick is called directly because a minimised window is not in front, so the poll would
    // send nothing for it.
    window_->KeyClick("F11");
    QCOMPARE(int(window_->windowState()), after);
}

void TestKeyCommands::textsOutsideTheVocabularyDoNothing_data() {
    QTest::addColumn<QString>("command");
    // Most of these are near misses. Case and blanks count: "Space" and "Shift + A" are commands,
    // "space" and "Shift+A" are not.
    for (const char* text : {"Enter", "space", "w", "d", "", "Shift+A", "F12"})
        QTest::newRow(text) << QString::fromLatin1(text);
}

void TestKeyCommands::textsOutsideTheVocabularyDoNothing() {
    QFETCH(QString, command);
    window_ = startActive();
    QVERIFY(window_);
    window_->KeyClick(command);
    // Each check stands for a group of commands: volume, change of row, playback, window state and
    // the message of "Shift + A".
    QCOMPARE(window_->Volume().PicRuh->x(), 54);
    QCOMPARE(window_->state.CurrentIndex, 0);
    QCOMPARE(window_->state.StreamHandle, 0u);
    QCOMPARE(int(window_->windowState()), int(Qt::WindowNoState));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void TestKeyCommands::clickOnTheBackgroundHandsTheWheelBack() {
    window_ = startActive();
    QVERIFY(window_);
    // The focus must first be away from the wheel receiver, where startActive() put it, or the
    // click would have nothing to prove.
    window_->ucHyperListNG1->findChild<QTreeView*>()->setFocus();
    QTRY_VERIFY(focusName() != "cmbMouseWheel");
    // The click is addressed to the window itself and not to one of its child controls.
    QTest::mouseClick(window_.get(), Qt::LeftButton, {}, QPoint(150, 140));
    QCOMPARE(focusName(), "cmbMouseWheel");
}

// A folder scan hides the list: each poll toggles the shape; with the list back, it is gone.
void TestKeyCommands::shapeBlinksWhileTheListIsHidden() {
    window_ = startActive();
    QVERIFY(window_);
    frmMainCentr& w = *window_;
    // With the list on view a poll leaves the shape hidden, which gives the blinking a known
    // start.
    w.Keys().TimerKeyState_Timer();
    QVERIFY(w.Shape2->isHidden());
    w.ucHyperListNG1->hide();
    w.Keys().TimerKeyState_Timer();
    QVERIFY(w.Shape2->isVisible());
    w.Keys().TimerKeyState_Timer();
    QVERIFY(w.Shape2->isHidden());
    // This third toggle leaves the shape visible, so the poll after the list's return has
    // something to hide.
    w.Keys().TimerKeyState_Timer();
    QVERIFY(w.Shape2->isVisible());
    w.ucHyperListNG1->show();
    w.Keys().TimerKeyState_Timer();
    QVERIFY(w.Shape2->isHidden());
}

QTEST_MAIN(TestKeyCommands)
#include "tst_key_commands.moc"
