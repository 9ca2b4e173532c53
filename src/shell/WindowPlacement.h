#pragma once
// The main window's outer rectangle (in twips) and state as the settings file keeps them in
// section "ColumnWidth": "4" the state, "5" to "8" left, top, width and height.

#include <QRect>

class QWidget;

struct WindowPlacement {
    // 0 normal, 1 minimised, 2 maximised.
    int state = 0;
    // Outer rectangle in twips.
    QRect outerTwips{500, 500, 9950, 8200};

    // The stored placement; a key that is missing or not a number keeps its default, and a
    // number beyond any screen is cut to a size that can still be computed with.
    static WindowPlacement Read(const QString& settingsFile);
    // The placement of `window` now: its state, and its outer rectangle.
    static WindowPlacement Of(const QWidget& window);

    // Writes "4", then "5" to "8" only when the state is normal, so a window closed minimised or
    // maximised keeps the last normal rectangle.
    void Write(const QString& settingsFile) const;
    // Moves and sizes `window` so that its outer rectangle is `outerTwips` (its frame, when it
    // has one already, is taken off the inner size), held to the available area of its screen:
    // no larger than that area, no smaller than the window's minimum, and placed so that the
    // left part of its title bar can be reached.
    void ApplyRectangle(QWidget& window) const;
    // Passes the window through the minimised state and then sets the stored state. A window
    // shown minimised or maximised gets the stored rectangle again, frame and all, when it first
    // returns to the normal state, since only then is the frame of a normal window known.
    void ApplyState(QWidget& window) const;
};
