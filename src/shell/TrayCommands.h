#pragma once
// The player's answers to its tray icon and the tray menu `MenuSystray`: a double click plays or
// pauses; a left click gives the wheel receiver the keyboard and shows the volume without
// changing it (one step softer, one louder); a right click names entry 3 after what it would do
// ("Pause" while playing, "Play" while paused) and opens the menu at the pointer; a middle click
// brings the main window back. Every menu entry first gives the wheel receiver the keyboard.

#include <QObject>
#include <QString>

#include <array>
#include <functional>

class QAction;
class QMenu;
class QWidget;
class SysTray;

class TrayCommands : public QObject {
    Q_OBJECT
public:
    // Entries of the tray menu, by index.
    enum Entry { Window, FirstSeparator, Previous, PlayPause, Next, SecondSeparator, Exit, EntryCount };

    struct Host {
        std::function<void(const QString&)> KeyClick;  // the command vocabulary
        std::function<int()> ChannelState;             // 1 playing, 2 paused, 3 stopped, 0 other
        std::function<void()> FocusWheel;              // the wheel receiver takes the keyboard
        std::function<void()> ShowMainWindow;          // the main window back, the icon removed
        std::function<void()> CloseAllWindows;         // every window closed, the main window's close ends the program
    };

    TrayCommands(SysTray& tray, QWidget& menuParent, Host host);

    QMenu& MenuSystray() { return *menu_; }
    QAction* SubMnuSystray(int entry) { return entries_[entry]; }
    void SubMnuSystray_Click(int entry);

private:
    void dblClick(int button);
    void mouseUp(int button);

    SysTray& tray_;
    Host host_;
    QMenu* menu_;
    std::array<QAction*, EntryCount> entries_{};
};
