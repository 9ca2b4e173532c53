#pragma once
// On X11 the window's pixels reach the X server inside the drawing requests rather than through
// a shared-memory segment. The analyser repaints a strip of the window about 19 times a second;
// with a shared segment, each repaint first waits for the server to have read the previous one
// out of it (a round trip, which also wakes the connection's reader thread), and that waiting
// costs the player and the server more than sending the strip's bytes. A value the user gave
// QT_XCB_NO_MITSHM stands. To be called before the QApplication is made.

#include <QtGlobal>

inline void SendWindowPixelsInRequests() {
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}
