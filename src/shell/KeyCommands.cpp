#include "KeyCommands.h"

#include "GuardedStep.h"
#include "Mscloll.h"
#include "PlaybackController.h"
#include "ShellTexts.h"
#include "VolumeBalance.h"
#include "frmMainCentr.h"
#include "modBass.h"

#include <QApplication>
#include <QFrame>
#include <QMessageBox>
#include <QMouseEvent>

namespace {
constexpr int SeekStepSeconds = 15;
constexpr int KnobStepPixels = 2;
// The playlist name box; while it has the focus, typing is text, not commands.
const QString NameBoxName = QStringLiteral("Text1");
}  // namespace

KeyCommands::KeyCommands(frmMainCentr& window) : w_(window), keys_(window) {
    TimerKeyState.setInterval(PollIntervalMs);
    connect(&TimerKeyState, &QTimer::timeout, this, &KeyCommands::TimerKeyState_Timer);
    connect(&w_, &frmMainCentr::Ended, &TimerKeyState, &QTimer::stop);
    w_.installEventFilter(this);
}

void KeyCommands::KeyClick(const QString& command) {
    if (command == QLatin1String("Space"))
        w_.BotPlayStop_Click();
    else if (command == QLatin1String("A"))
        w_.Playback().CmdTopBootList_Click(0);
    else if (command == QLatin1String("D"))
        w_.Playback().CmdTopBootList_Click(1);
    else if (command == QLatin1String("Left"))
        seekBy(-SeekStepSeconds);
    else if (command == QLatin1String("Right"))
        seekBy(SeekStepSeconds);
    else if (command == QLatin1String("W"))
        w_.Volume().StepVolumeKnob(KnobStepPixels);
    else if (command == QLatin1String("S"))
        w_.Volume().StepVolumeKnob(-KnobStepPixels);
    else if (command == QLatin1String("Up") || command == QLatin1String("Down"))
        w_.Mscloll1->Ficus();
    else if (command == QLatin1String("F11"))
        toggleMinimised();
    else if (command == QLatin1String("Shift + A"))
        QMessageBox::information(&w_, ShellTexts::WindowTitle, command);
}

// Relative to the position the progress step last showed; a target before the start or past
// the end is passed on, and the engine refuses it.
void KeyCommands::seekBy(int seconds) {
    const modBass::DWORD handle = w_.state.StreamHandle;
    const double target = double(w_.state.PositionSeconds + seconds);
    modBass::ChannelSetPosition(handle, modBass::ChannelSeconds2Bytes(handle, target), modBass::PosByte);
}

void KeyCommands::toggleMinimised() {
    if (w_.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        w_.setWindowState(Qt::WindowNoState);
    else
        w_.setWindowState(Qt::WindowMinimized);
}

void KeyCommands::StartKeyStateTimer() {
    if (!TimerKeyState.isActive())
        TimerKeyState.start();
}

bool KeyCommands::pollAllowed() const {
    const QWidget* focus = QApplication::focusWidget();
    // The window itself, not a dialog or message box in front of it.
    return QApplication::activeWindow() == &w_ && !(focus && focus->objectName() == NameBoxName);
}

void KeyCommands::TimerKeyState_Timer() {
    if (polling_)
        return;
    if (!pollAllowed()) {
        keys_.ForgetPresses();
        blinkWhileListHidden();
        return;
    }
    polling_ = true;
    // A is asked for only while Shift is down, so a quick tap of A alone is still there for "A".
    RunGuarded([&] {
        if (keys_.Query(Qt::Key_Shift) && keys_.Query(Qt::Key_A)) {
            KeyClick(QStringLiteral("Shift + A"));
            keys_.ForgetPresses();  // the keys that answered the message box were meant for it
        }
    });
    sendIfDown(Qt::Key_Space, QStringLiteral("Space"));
    if (!w_.ucHyperListNG1->Focus()) {  // with the list focused, the arrows are the list's
        sendIfDown(Qt::Key_Left, QStringLiteral("Left"));
        sendIfDown(Qt::Key_Right, QStringLiteral("Right"));
        sendIfDown(Qt::Key_Up, QStringLiteral("Up"));
        sendIfDown(Qt::Key_Down, QStringLiteral("Down"));
    }
    sendIfDown(Qt::Key_Return, QStringLiteral("Enter"));
    sendIfDown(Qt::Key_A, QStringLiteral("A"));
    sendIfDown(Qt::Key_D, QStringLiteral("D"));
    sendIfDown(Qt::Key_W, QStringLiteral("W"));
    sendIfDown(Qt::Key_S, QStringLiteral("S"));
    sendIfDown(Qt::Key_F11, QStringLiteral("F11"));
    blinkWhileListHidden();
    polling_ = false;
}

// While a folder scan fills the hidden list, the shape blinks with the poll; it goes with the scan.
void KeyCommands::blinkWhileListHidden() {
    const bool listHidden = w_.ucHyperListNG1->isHidden();
    w_.Shape2->setVisible(listHidden && w_.Shape2->isHidden());
    if (listHidden)
        w_.Shape2->raise();
}

void KeyCommands::sendIfDown(int key, const QString& command) {
    RunGuarded([&] {
        if (keys_.Query(key))
            w_.KeyClick(command);
    });
}

// A press on the window's own background hands the wheel back to the volume.
bool KeyCommands::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &w_ && event->type() == QEvent::MouseButtonPress)
        w_.Mscloll1->Ficus();
    return QObject::eventFilter(watched, event);
}
