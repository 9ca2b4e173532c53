#pragma once
// Whether the session names a session bus: DBUS_SESSION_BUS_ADDRESS, or the per-user bus socket
// in XDG_RUNTIME_DIR. Without either the player leaves the bus alone rather than let the D-Bus
// library try to launch one for the X display, which can hold the window thread for seconds.

#include <QFileInfo>
#include <QtGlobal>

inline bool SessionBusAdvertised() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo(runtime + QStringLiteral("/bus")).exists();
}
