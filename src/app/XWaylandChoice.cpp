/*
 * Selects Qt's xcb platform when both display variables are non-empty; a QT_QPA_PLATFORM that is
 * set, even to nothing, stands.
 */
#include "XWaylandChoice.h"

#include <QByteArray>
#include <QtGlobal>

namespace XWaylandChoice {

void PreferXcbOnWayland() {
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    const bool xwayland = !qEnvironmentVariableIsEmpty("DISPLAY");
    if (wayland && xwayland && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
}

}  // namespace XWaylandChoice
