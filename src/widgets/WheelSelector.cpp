#include "WheelSelector.h"

#include <QKeyEvent>
#include <QWheelEvent>

#include <algorithm>

namespace {
constexpr int NotchDelta = 120;  // QWheelEvent::angleDelta of one wheel notch
}

WheelSelector::WheelSelector(QWidget* parent) : QComboBox(parent) {
    // No focus by wheel: the wheel must not take the focus from whatever the user is typing into.
    setFocusPolicy(Qt::StrongFocus);
}

bool WheelSelector::eventFilter(QObject* watched, QEvent* event) {
    // A wheel turn reaches the window only when no widget under the pointer took it.
    if (watched == watchedWindow_ && event->type() == QEvent::Wheel && hasFocus()) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void WheelSelector::showEvent(QShowEvent* event) {
    if (window() != watchedWindow_ && window() != this) {
        if (watchedWindow_)
            watchedWindow_->removeEventFilter(this);
        watchedWindow_ = window();
        watchedWindow_->installEventFilter(this);
    }
    QComboBox::showEvent(event);
}

void WheelSelector::wheelEvent(QWheelEvent* event) {
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    pendingWheel_ += event->angleDelta().y();
    // Forward rotation moves towards the first entry, as an arrow-up key would.
    while (pendingWheel_ >= NotchDelta) {
        pendingWheel_ -= NotchDelta;
        moveSelection(-1);
    }
    while (pendingWheel_ <= -NotchDelta) {
        pendingWheel_ += NotchDelta;
        moveSelection(+1);
    }
    event->accept();
}

void WheelSelector::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && event->key() == Qt::Key_Up)
        moveSelection(-1);
    else if (plain && event->key() == Qt::Key_Down)
        moveSelection(+1);
    else
        event->ignore();  // no type-ahead search: letters are commands of the window
}

void WheelSelector::moveSelection(int entries) {
    setCurrentIndex(std::clamp(currentIndex() + entries, 0, count() - 1));
}
