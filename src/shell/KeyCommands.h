#pragma once
// The command vocabulary of the main window and its keyboard source.
//
// Every command source (the keyboard poll, the tray icon and its menu, the taskbar mini-player,
// the remote) ends in KeyClick with one of the texts "Space", "A", "D", "Left", "Right", "W", "S",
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

class frmMainCentr;

class KeyCommands : public QObject {
    Q_OBJECT
public:
    // Interval of the keyboard poll.
    static constexpr int PollIntervalMs = 320;

    // Watches the keyboard for the window; the poll waits for StartKeyStateTimer.
    explicit KeyCommands(frmMainCentr& window);

    // Carries out one command of the vocabulary.
    void KeyClick(const QString& command);
    // Starts the keyboard poll, leaving a running poll's rhythm as it is.
    void StartKeyStateTimer();
    // Whether the keyboard poll runs.
    bool KeyStateTimerRunning() const { return TimerKeyState.isActive(); }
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

    frmMainCentr& w_;
    KeyStateTracker keys_;
    QTimer TimerKeyState;
    bool polling_ = false;  // a command of this poll is running (a message box's own loop)
};
