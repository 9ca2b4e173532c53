#pragma once
// Whether the mouse cursor is over a given widget.

#include <initializer_list>

class QWidget;

// True when the widget under the mouse cursor (the innermost one) is not `widget`.
bool MouseOutside(const QWidget* widget);

// True when the innermost widget under the mouse cursor is one of `widgets`. The window system is
// asked where the cursor is only while it is over one of them, as the widgets' enter and leave
// events tell: a timer asking it while the cursor is elsewhere would make a round trip to the
// display each time.
bool MouseOverAnyOf(std::initializer_list<const QWidget*> widgets);
