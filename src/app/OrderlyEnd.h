#pragma once
// SIGTERM, SIGINT and SIGHUP (a logout, kill, Ctrl+C in a terminal) end the program the way its
// own "Выход" does: every other window closes, then the main window, whose close saves the
// playlists and the settings and ends the event loop. The signal handler only writes a byte to a
// socket the event loop watches; everything else runs on the window thread.

#include <functional>

namespace OrderlyEnd {

// Holds the three signals back (in this thread and every thread started after it) until Install:
// one that comes while the window is still being made waits for the orderly end.
void HoldSignals();
// Installs the handlers and lets held signals through; `end` runs on the event loop once one of
// the signals came.
void Install(std::function<void()> end);

}  // namespace OrderlyEnd
