#include "MouseEnter.h"

#include <QApplication>
#include <QCursor>

bool MouseOutside(const QWidget* widget) { return QApplication::widgetAt(QCursor::pos()) != widget; }
