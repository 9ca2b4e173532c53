#include "KeyCommands.h"

#include "GuardedStep.h"
#include "MainWindowState.h"
#include "Mscloll.h"
#include "PlaybackController.h"
#include "ProgramName.h"
#include "modBass.h"
#include "ucHyperListNG.h"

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

KeyCommands::KeyCommands(const Controls& controls, const MainWindowState& state, Host host)
    : c_(controls), state_(state), host_(std::move(host)), keys_(controls.window) {
    TimerKeyState.setInterval(PollIntervalMs);
    connect(&TimerKeyState, &QTimer::timeout, this, &KeyCommands::TimerKeyState_Timer);
    c_.window.installEventFilter(this);
}

void KeyCommands::KeyClick(const QString& command) {
    if (command == QLatin1String("Space"))
        host_.PlayPause();
    else if (command == QLatin1String("A"))
        host_.StepRow(PlaybackController::Previous);
    else if (command == QLatin1String("D"))
        host_.StepRow(PlaybackController::Next);
    else if (command == QLatin1String("Left"))
        seekBy(-SeekStepSeconds);
    else if (command == QLatin1String("Right"))
        seekBy(SeekStepSeconds);
    else if (command == QLatin1String("W"))
        host_.StepVolumeKnob(KnobStepPixels);
    else if (command == QLatin1String("S"))
        host_.StepVolumeKnob(-KnobStepPixels);
    else if (command == QLatin1String("Up") || command == QLatin1String("Down"))
        c_.wheel.Ficus();
    else if (command == QLatin1String("F11"))
        toggleMinimised();
    else if (command == QLatin1String("Shift + A"))
        QMessageBox::information(&c_.window, ProgramName, command);
}

// Relative to the position the progress step last showed; a target before the start or past
// the end is passed on, and the engine refuses it.
void KeyCommands::seekBy(int seconds) {
    const modBass::DWORD handle = state_.StreamHandle;
    const double target = double(state_.PositionSeconds + seconds);
    modBass::ChannelSetPosition(handle, modBass::ChannelSeconds2Bytes(handle, target), modBass::PosByte);
}

void KeyCommands::toggleMinimised() {
    if (c_.window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        c_.window.setWindowState(Qt::WindowNoState);
    else
        c_.window.setWindowState(Qt::WindowMinimized);
}

void KeyCommands::StartKeyStateTimer() {
    if (!TimerKeyState.isActive())
        TimerKeyState.start();
}

bool KeyCommands::pollAllowed() const {
    const QWidget* focus = QApplication::focusWidget();
    // The window itself, not a dialog or message box in front of it.
    return QApplication::activeWindow() == &c_.window && !(focus && focus->objectName() == NameBoxName);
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
    if (!c_.list.Focus()) {  // with the list focused, the arrows are the list's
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
    const bool listHidden = c_.list.isHidden();
    c_.scanShape.setVisible(listHidden && c_.scanShape.isHidden());
    if (listHidden)
        c_.scanShape.raise();
}

void KeyCommands::sendIfDown(int key, const QString& command) {
    RunGuarded([&] {
        if (keys_.Query(key))
            KeyClick(command);
    });
}

// A press on the window's own background hands the wheel back to the volume.
bool KeyCommands::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &c_.window && event->type() == QEvent::MouseButtonPress)
        c_.wheel.Ficus();
    return QObject::eventFilter(watched, event);
}
