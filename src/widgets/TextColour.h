#pragma once
// The colour a widget draws its own text in (a label's), set in its palette: a style sheet would do
// the same through the style-sheet style, whose code and rule caches every start would then load.

#include <QColor>
#include <QPalette>
#include <QWidget>

inline void SetTextColour(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    widget.setPalette(palette);
}
