#pragma once
// The remote dispatch of the main window: connects the remote client library when the remote is
// switched on and turns the button names it reports into player commands after a press delay.
//
// Press delay: a matching button waits 11 steps of 3 x PressDelay ms before its command runs,
// with the event loop running throughout, so the window stays responsive and further presses
// reach OnRemoteButton nested. PressGuard counts the steps (0, 10, ... 100): a press that finds
// it above 10 is dropped, one that comes during the first steps runs its own delay and command
// nested inside the first (and restarts the first one's count, which it shares). A delay takes
// in at most MaxPressesPerDelay presses, its own included, and drops the rest until its command
// has run: a daemon flooding the connection with a learned button can neither nest without end
// nor keep restarting the first press. Stopping the remote abandons a delay that is running.
//
// The library's callback has no context argument: the instance that last connected receives it.

#include "RemoteSettings.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

class mKestrum : public QObject {
    Q_OBJECT
public:
    // What the dispatch asks of the main window.
    struct Host {
        QWidget* window = nullptr;                        // maximised by cell 8; parent of the settings window
        std::function<void(const QString&)> keyClick;     // carries out one command of the vocabulary
    };

    // Presses one delay takes in, its own included; the others are dropped until it ends.
    static constexpr int MaxPressesPerDelay = 2;

    explicit mKestrum(Host host);
    ~mKestrum() override;

    // Reads the learned buttons, the press delay and the daemon's address from the settings.
    void LoadRemoteSettings();
    // When "ok" is 1: loads the settings and connects the library for this dispatch. Quiet when
    // the daemon is unreachable or the library is missing.
    void ConnectRemote();
    // Closes the library's connection and abandons a press delay that is running.
    void StopRemote();
    // The settings window, modally, with the connection closed meanwhile (toolbar button 5).
    void ShowRemoteSettings();

    // Handles one reported button name: the press delay and the command of every cell that learned
    // it, in cell order. An empty name matches nothing.
    void OnRemoteButton(const QString& name);
    // Runs the command of `cell`; values outside 0..8 do nothing.
    void RunRemoteCommand(int cell);

    // The settings the dispatch works from.
    const RemoteSettings::Values& Settings() const { return settings_; }
    // The press-delay counter (0 to 110), for the drop rule.
    int16_t PressGuard() const { return pressGuard_; }

private:
    static void ButtonArrived(const char* name, int32_t length);
    bool WaitPressDelay();
    void WaitOneStep() const;

    // The instance that last connected; it receives the library's callback.
    static inline mKestrum* receiver_ = nullptr;

    Host host_;
    RemoteSettings::Values settings_;
    int16_t pressGuard_ = 0;
    int runningDelays_ = 0;  // delays on the stack, the outermost included
    int pressesTaken_ = 0;   // presses taken in since the outermost delay began
    uint64_t stops_ = 0;  // counts StopRemote, so a delay notices the remote went off meanwhile
};
