#pragma once
// The owner side of GXMSubclass: it is called for the events its tables name on the windows it
// intercepts, before and/or after the window's own handling.

#include <QtGlobal>

class QEvent;
class QWidget;

class GXISubclass {
public:
    virtual ~GXISubclass() = default;

    // Called for `uMsg` on `lHwnd`; `bBefore` tells the stage. Setting `bHandled` in the before
    // stage keeps the window (and the after stage) from seeing the event. The event's result is
    // its accepted flag, which the owner may set in either stage. `lParamUser` is the window's
    // user value and may be changed.
    virtual void WndProc(bool bBefore, bool& bHandled, QWidget* lHwnd, QEvent* uMsg, qintptr& lParamUser) = 0;
};
