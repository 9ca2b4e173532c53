/*
 * Keeps held keys and presses since the last Query in two sets fed by an application-wide filter,
 * so a poll also sees taps that ended between two calls.
 */
#include "KeyStateTracker.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {
int normalised(int key) { return key == Qt::Key_Enter ? Qt::Key_Return : key; }
}  // namespace

KeyStateTracker::KeyStateTracker(const QWidget& window) : window_(window) {
    QCoreApplication::instance()->installEventFilter(this);
}

KeyStateTracker::~KeyStateTracker() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool KeyStateTracker::Query(int key) {
    key = normalised(key);
    // Consumes the press: a quick tap is reported once, a held key on each call.
    const bool pressed = pressedSinceQuery_.remove(key);
    return pressed || down_.contains(key);
}

// A key event passes here once for every object it is offered to; the sets make that harmless.
bool KeyStateTracker::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (QApplication::activeWindow() != &window_)
            break;
        const int key = normalised(static_cast<QKeyEvent*>(event)->key());
        down_.insert(key);
        pressedSinceQuery_.insert(key);
        break;
    }
    case QEvent::KeyRelease: {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        // Auto-repeat sends releases for a key that is still held.
        if (!keyEvent->isAutoRepeat())
            down_.remove(normalised(keyEvent->key()));
        break;
    }
    // Later releases go to other programs and would leave keys stuck in down_.
    case QEvent::ApplicationDeactivate: down_.clear(); break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}
