#pragma once
// A private X desktop for end-to-end tests: an Xvfb server on a display number it picks itself
// (so parallel runs never collide) with openbox managing its windows, and the command-line X
// tools (xdotool, wmctrl, xprop) a test uses to look at and act on windows the way a user would.
// Every process it starts is killed by the kernel if the test process dies, so a crashed or
// timed-out test leaves no server behind.

#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class DesktopSession {
public:
    DesktopSession() = default;
    // Stops the panel, openbox and the X server.
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // Name of the first tool the session needs that is not installed; empty when all are.
    static QString MissingTool();

    // Starts the X server and the window manager, waiting until both answer; false with `error`
    // filled when either does not come up in time.
    bool Start(QString* error);

    // Starts the tint2 panel with the configuration file `config`, in place of one started before,
    // and waits until its window shows; false with `error` filled when it does not.
    bool StartPanel(const QString& config, QString* error);
    // Kills the panel, as a crash would end it.
    void StopPanel();

    // The environment a program needs to show its windows on this desktop, with Qt's platform
    // choice left to the program.
    QProcessEnvironment ProgramEnvironment() const;

    // Points this process at the desktop (DISPLAY, and Qt's X11 platform), for an application
    // made afterwards to show its windows there.
    void DirectThisProcessHere() const;

    // Prepares `process` so the kernel kills it when the test process dies.
    static void TieToTestProcess(QProcess& process);

    // Ids of the visible top-level windows of process `pid` whose title is exactly `title`.
    QStringList VisibleWindows(qint64 pid, const QString& title) const;

    // The window's _NET_WM_WINDOW_TYPE as xprop prints it, e.g. "_NET_WM_WINDOW_TYPE_DIALOG".
    QString WindowType(const QString& window) const;

    // Asks the window manager to close the window, as its close button does (WM_DELETE_WINDOW).
    bool Close(const QString& window) const;

    // Sends a key, named as xdotool names keys, to the window. There is no result to check:
    // a key that closes the window makes the tool fail on the release that follows.
    void PressKey(const QString& window, const QString& key) const;

    // The window's inner width and height; empty when it cannot be asked.
    QSize WindowSize(const QString& window) const;
    // The width and height the window manager's frame adds to the window.
    QSize FrameExtents(const QString& window) const;
    // Asks the window manager to take the window out of the maximised state.
    bool Unmaximise(const QString& window) const;
    // Gives the window the keyboard through the window manager and waits until it has it.
    bool Activate(const QString& window) const;
    // Moves the pointer to (x, y) inside the window and clicks `button` there (1 left, 2 middle,
    // 3 right) `repeat` times (2: a double click).
    bool ClickAt(const QString& window, int x, int y, int button = 1, int repeat = 1) const;
    // Ids of every visible window of process `pid`, whatever their titles.
    QStringList ProgramWindows(qint64 pid) const;
    // The pointer as a hand moves it: to (x, y) inside the window, by (dx, dy) from where it is,
    // the left button pressed and released where it is (XTEST, so the window manager sees it too).
    bool MovePointer(const QString& window, int x, int y) const;
    bool MovePointerBy(int dx, int dy) const;
    bool PressLeftButton() const;
    bool ReleaseLeftButton() const;
    // The window's top-left corner on the screen; (-1, -1) when it cannot be asked.
    QPoint WindowPosition(const QString& window) const;
    // The X display the session runs, as DISPLAY names it.
    QString Display() const { return display_; }
    // Types `text` into whichever window has the keyboard, as the keyboard does (XTEST), and
    // then presses each of `keys` (xdotool's key names) in turn.
    bool Type(const QString& text, const QStringList& keys = {}) const;
    // Presses each of `keys` in the window that has the keyboard.
    bool Keys(const QStringList& keys) const;

private:
    // What an X tool printed, and whether it ran to a successful end.
    struct ToolRun {
        bool succeeded = false;
        QString output;
        QString errors;
    };
    // Runs an X tool on this display.
    ToolRun runTool(const QString& tool, const QStringList& arguments) const;
    QMap<QString, int> windowGeometry(const QString& window) const;
    bool startServer(QString* error);
    bool startWindowManager(QString* error);

    QString display_;
    std::unique_ptr<QProcess> server_;
    std::unique_ptr<QProcess> windowManager_;
    std::unique_ptr<QProcess> panel_;
};
