#pragma once
// The built player as a user has it: the program folder copied into a temporary folder of its
// own and started there on a test desktop, one process or several. Every process is killed when
// the object goes, and by the kernel when the test process dies.

#include "DesktopSession.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// Starts the desktop the built player's tests run on. Empty when it runs; else the reason, with
// `missing` set when a tool is not installed (the tests then skip) rather than failing to start.
QString StartPlayerDesktop(std::unique_ptr<DesktopSession>& desktop, bool* missing);

class PlayerCopy {
public:
    // Time a test allows the program to show a window or to end.
    static constexpr int WindowTimeoutMs = 20000;
    static constexpr int ExitTimeoutMs = 20000;
    // Title of the main window and of the program's messages.
    static const QString WindowTitle;

    explicit PlayerCopy(const DesktopSession& desktop) : desktop_(desktop) {}
    ~PlayerCopy();

    // Copies the built program folder; false when it is not built or cannot be copied.
    bool Prepare();
    // The copy's folder and a path inside it.
    QString Folder() const { return folder_.path(); }
    QString FilePath(const QString& relative) const { return folder_.filePath(relative); }
    QString SettingsPath() const { return FilePath(QStringLiteral("Data/Zarno.dati")); }

    // Starts the copy's executable with `arguments` on the desktop, with SDL's silent audio driver
    // unless `extra` (added to the environment) names another, and waits until the process runs.
    QProcess& Start(const QProcessEnvironment& extra = QProcessEnvironment(), const QStringList& arguments = {});
    // The program's visible windows titled `title`, once there is at least one; none when the
    // program ends or shows none in time.
    QStringList AwaitWindows(const QProcess& program, const QString& title = WindowTitle) const;
    // The program's visible dialogs and messages (tool tips and menus are no dialogs).
    QStringList Dialogs(const QProcess& program) const;
    // Clicks (x, y) in `mainWindow` until the program shows another window (a dialog), trying a
    // few times, as a click that lands while the window is still settling is lost; that
    // window's id, or empty.
    QString ClickForDialog(const QProcess& program, const QString& mainWindow, int x, int y) const;
    // Waits until the program shows no dialog; false on time-out.
    bool AwaitDialogsGone(const QProcess& program) const;

private:
    const DesktopSession& desktop_;
    QTemporaryDir folder_;
    std::vector<std::unique_ptr<QProcess>> programs_;
};
