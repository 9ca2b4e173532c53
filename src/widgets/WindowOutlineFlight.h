#pragma once
// A window's outline flying between two screen rectangles, as a window goes into the tray or
// comes back from it: a frame two pixels thick, shaped so only the frame is drawn (no compositor
// needed), that takes no input and no focus and goes away by itself when it lands.

#include <QRect>

namespace WindowOutlineFlight {

// Starts the flight from `from` to `to` over `durationMs` and returns at once.
void Fly(const QRect& from, const QRect& to, int durationMs);

}  // namespace WindowOutlineFlight
