#pragma once
// Whether the mouse cursor is over a given widget.

class QWidget;

// True when the widget under the mouse cursor (the innermost one) is not `widget`.
bool MouseOutside(const QWidget* widget);
