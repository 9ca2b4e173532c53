#pragma once
// The main window's hook: an event filter that sees every event of the window before the window
// does and takes the three commands the program adds to the system menu (and the reserved tray
// re-creation event). Install also sets the window's minimum size. Everything else goes on to
// the window.

#include <QObject>

class frmMainCentr;

class MainWindowHook : public QObject {
    Q_OBJECT
public:
    // Smallest inner size of the main window (without the window manager's frame), in pixels.
    static constexpr int MinimumWidth = 680;
    static constexpr int MinimumHeight = 600;

    explicit MainWindowHook(frmMainCentr& window);

    // Puts the hook in front of the window's own handling and sets the minimum size.
    void Install();
    // Takes the hook away again; the window handles everything itself from then on.
    void Remove();
    bool IsInstalled() const { return installed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleSystemCommand(int command);

    frmMainCentr& window_;
    bool installed_ = false;
};
