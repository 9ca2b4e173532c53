#pragma once
// The command vocabulary of the main window and its keyboard source.
//
// Every command source (the keyboard poll and the remote today; the tray icon and the mini-player
// when they are built) ends in KeyClick with one of the texts "Space", "A", "D", "Left", "Right", "W", "S",
// "Up", "Down", "F11" and "Shift + A", compared case-sensitively; any other text does nothing.
//
// The keyboard is polled every 320 ms while the main window itself is the active window and the
// playlist name box ("Text1") does not have the focus; keys pressed meanwhile are forgotten, so a
// name typed into the box never turns into commands later, and keys typed into a dialog or
// message box of the program are never seen at all. A key held down sends its command on every poll,
// so held keys repeat every 320 ms; several commands can go out in one poll, in a fixed order.

#include "KeyStateTracker.h"

#include <QObject>
#include <QTimer>

#include <functional>

class Mscloll;
class QFrame;
class ucHyperListNG;
struct MainWindowState;

class KeyCommands : public QObject {
    Q_OBJECT
public:
    // Interval of the keyboard poll.
    static constexpr int PollIntervalMs = 320;

    // The controls the commands and the poll use, under the main window's names for them.
    struct Controls {
        QWidget& window;      // the main window: its keys, its state (F11), presses on its background
        ucHyperListNG& list;  // ucHyperListNG1: the arrows are its own while it has the focus
        QFrame& scanShape;    // Shape2, blinks with the poll while a folder scan hides the list
        Mscloll& wheel;       // Mscloll1, takes "Up" and "Down" and presses on the background
    };
    // The commands other concerns carry out.
    struct Host {
        std::function<void()> PlayPause;          // "Space": the play button
        std::function<void(int)> StepRow;         // "A" and "D": a step button by its index
        std::function<void(int)> StepVolumeKnob;  // "W" and "S": the volume knob by pixels
    };

    // Watches the keyboard for the window; the poll waits for StartKeyStateTimer. Seeks read
    // the channel and the position shown from `state`.
    KeyCommands(const Controls& controls, const MainWindowState& state, Host host);

    // Carries out one command of the vocabulary.
    void KeyClick(const QString& command);
    // Starts the keyboard poll, leaving a running poll's rhythm as it is.
    void StartKeyStateTimer();
    // Whether the keyboard poll runs.
    bool KeyStateTimerRunning() const { return TimerKeyState.isActive(); }
    // Stops the keyboard poll for good (the window has closed).
    void EndKeyStateTimer() { TimerKeyState.stop(); }
    // One keyboard poll: the commands of the keys reported down, in the vocabulary's order.
    void TimerKeyState_Timer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool pollAllowed() const;
    void sendIfDown(int key, const QString& command);
    void blinkWhileListHidden();
    void seekBy(int seconds);
    void toggleMinimised();

    Controls c_;
    const MainWindowState& state_;
    Host host_;
    KeyStateTracker keys_;
    QTimer TimerKeyState;
    bool polling_ = false;  // a command of this poll is running (a message box's own loop)
};
