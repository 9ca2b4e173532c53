#pragma once
// The keyboard state as the poll of the main window asks for it: for a key, whether it is down
// now or has been pressed since the last question about that key. It is fed by every key event
// of the application, whichever widget has the focus, and forgets the keys held when the
// application loses the focus (their releases then go elsewhere).

#include <QObject>
#include <QSet>

class KeyStateTracker : public QObject {
    Q_OBJECT
public:
    // Starts watching the application's key events.
    explicit KeyStateTracker(QObject* parent = nullptr);
    ~KeyStateTracker() override;

    // True when `key` (a Qt::Key; Qt::Key_Enter and Qt::Key_Return count as one) is down or was
    // pressed since the previous query of it; the "pressed since" part is used up by the query.
    bool Query(int key);
    // Drops every "pressed since" mark; keys held down stay down.
    void ForgetPresses() { pressedSinceQuery_.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSet<int> down_;
    QSet<int> pressedSinceQuery_;
};
