#pragma once
// The main window shapes itself and lets the window system move and size it from its own
// frame, which a Wayland compositor does not allow a client to do the X11 way. On a Wayland
// session the player therefore runs through XWayland when it is there, unless the user chose a
// platform with QT_QPA_PLATFORM.

namespace XWaylandChoice {

// To be called before the QApplication is made.
void PreferXcbOnWayland();

}  // namespace XWaylandChoice
