#pragma once
// The two ways the main window steps aside: into the tray (the window hidden, an icon with the
// product label in the tray) and into the panel (the window hidden, the mini-player in the
// panel's gap before the tray), and the ways back: the tray icon's middle click and its menu's
// "Окно", the mini-player menu's "Показать главное окно" and the mini-player's middle click.
// Without a panel spanning the screen's width the mini-player is not opened and the window goes
// into the tray; without a tray the window is minimised as usual, so there is always a way back.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class frmMain;
class Mscloll;
class QAction;
class QMenu;
class QWidget;
class SysTray;
class TrayCommands;
class TrayRestartWatch;
struct MainWindowState;

class TrayAndMiniPlayer : public QObject {
    Q_OBJECT
public:
    struct Host {
        std::function<void(const QString&)> KeyClick;  // the command vocabulary
        std::function<void()> PlayPause;               // the play button
        std::function<int()> ChannelState;             // 1 playing, 2 paused, 3 stopped, 0 other
        std::function<void()> SaveSelectedTab;         // the selected tab's position into the settings
    };

    TrayAndMiniPlayer(QWidget& window, Mscloll& wheel, MainWindowState& state, Host host);
    ~TrayAndMiniPlayer() override;

    SysTray& SysTray1() { return *tray_; }
    TrayCommands& Tray() { return *trayCommands_; }
    // The mini-player's menu `mnuMain`: "Показать главное окно", the three tints under "Фон", "Выход".
    QMenu& mnuMain() { return *menu_; }
    // The open mini-player, nullptr when it is closed.
    frmMain* MiniPlayer() { return miniPlayer_.get(); }

    void TreeFormStart_Click();     // into the panel, or into the tray without a wide panel
    void TreeFormStartIco_Click();  // into the tray
    void UnloadTreeForm();          // the mini-player closes and the panel's gap goes
    void VisableCenterForm_Click(); // the main window back, the mini-player closed
    void mnuSkin_Click(int index);  // the mini-player's tint
    void OnTaskbarCreated();        // the tray restarted: the mini-player closed, the icon added anew
    void RemoveTrayIcon();
    // Every other window closed, then the main window, whose close saves and ends the program.
    void CloseAllWindows();

private:
    void buildMenu();
    void showFromTray();
    void addTrayIcon();

    QWidget& window_;
    Mscloll& wheel_;
    MainWindowState& state_;
    Host host_;
    SysTray* tray_;
    TrayRestartWatch* restartWatch_;
    std::unique_ptr<TrayCommands> trayCommands_;
    QMenu* menu_ = nullptr;
    std::unique_ptr<frmMain> miniPlayer_;
};
