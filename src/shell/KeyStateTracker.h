#pragma once
// The keyboard state as the poll of the main window asks for it: for a key, whether it is down
// now or has been pressed since the last question about that key. It is fed by the key events
// of the application that arrive while the watched window is the active window, whichever of
// its widgets has the focus; keys typed into another window of the program (a file dialog, a
// message box) are that window's text and never count. It forgets the keys held when the
// application loses the focus (their releases then go elsewhere).

#include <QObject>
#include <QSet>

class QWidget;

class KeyStateTracker : public QObject {
    Q_OBJECT
public:
    // Starts watching the application's key events for `window`.
    explicit KeyStateTracker(const QWidget& window);
    ~KeyStateTracker() override;

    // True when `key` (a Qt::Key; Qt::Key_Enter and Qt::Key_Return count as one) is down or was
    // pressed since the previous query of it; the "pressed since" part is used up by the query.
    bool Query(int key);
    // Drops every "pressed since" mark; keys held down stay down.
    void ForgetPresses() { pressedSinceQuery_.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QWidget& window_;
    QSet<int> down_;
    QSet<int> pressedSinceQuery_;
};
