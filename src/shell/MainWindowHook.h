#pragma once
// The main window's hook: it sees every event of the window before the window does, and takes
// the ones the program handles itself: the minimum window size, the taskbar's re-creation and
// the three commands the program adds to the system menu. Everything else goes on to the window.

#include <QObject>

class frmMainCentr;

class MainWindowHook : public QObject {
    Q_OBJECT
public:
    // Smallest outer size of the main window, in pixels.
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
