#pragma once
// A command chosen from the main window's system menu, delivered to the window as an event so
// that the window's hook sees it before the window's own handling does.

#include <QEvent>

namespace SystemCommand {
// Commands the program adds to the system menu.
inline constexpr int ToTray = 1;
inline constexpr int About = 2;
inline constexpr int ToTaskbar = 3;
// The system's own commands.
inline constexpr int Size = 0xF000, Move = 0xF010, Minimize = 0xF020, Maximize = 0xF030,
                     Close = 0xF060, Restore = 0xF120;
}  // namespace SystemCommand

class SystemCommandEvent : public QEvent {
public:
    explicit SystemCommandEvent(int command) : QEvent(EventType()), command_(command) {}
    int Command() const { return command_; }
    static QEvent::Type EventType();

private:
    int command_;
};
