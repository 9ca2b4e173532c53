#pragma once
// The tray_icons program (TRAY_ICONS names it) run on a test desktop: another program whose
// icons dock in the panel's tray, one more each time it is asked. It ends with the object, and
// with the test process.

#include "DesktopSession.h"

#include <QProcess>

class TrayIconsProgram {
public:
    explicit TrayIconsProgram(const DesktopSession& desktop) {
        QProcessEnvironment environment = desktop.ProgramEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // With no session bus the icons go to the X tray rather than to a D-Bus one.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        DesktopSession::TieToTestProcess(process_);
        process_.start(QStringLiteral(TRAY_ICONS), QStringList());
    }
    // The program ends when its input closes.
    ~TrayIconsProgram() {
        process_.closeWriteChannel();
        if (process_.waitForFinished())
            return;
        process_.kill();
        process_.waitForFinished();
    }
    TrayIconsProgram(const TrayIconsProgram&) = delete;
    TrayIconsProgram& operator=(const TrayIconsProgram&) = delete;

    bool IsRunning() { return process_.waitForStarted(); }
    // Asks for one more icon; false when the program does not take the request.
    bool AddIcon() { return process_.write("\n") == 1 && process_.waitForBytesWritten(); }

private:
    QProcess process_;
};
