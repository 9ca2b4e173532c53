/*
 * Compares the innermost widget of this application under the cursor with the given ones, by
 * pointer, so a child widget does not count as its parent.
 */
#include "MouseEnter.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

#include <algorithm>

// Also true when the cursor is over no widget of the application, since widgetAt then returns
// null.
bool MouseOutside(const QWidget* widget) { return QApplication::widgetAt(QCursor::pos()) != widget; }

bool MouseOverAnyOf(std::initializer_list<const QWidget*> widgets) {
    if (std::none_of(widgets.begin(), widgets.end(), [](const QWidget* widget) { return widget->underMouse(); }))
        return false;
    const QWidget* under = QApplication::widgetAt(QCursor::pos());
    return std::find(widgets.begin(), widgets.end(), under) != widgets.end();
}
