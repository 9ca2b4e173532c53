#pragma once
// A closed drop-down list that turns each mouse-wheel notch and each Up/Down arrow key into a move
// of its selection by one entry, as a focused list box does.
// It only answers the wheel while it has the keyboard focus, and then also takes the wheel turned
// over any part of its window that does not use the wheel itself. Every other key goes on to its
// parent.

#include <QComboBox>
#include <QPointer>

class WheelSelector : public QComboBox {
    Q_OBJECT
public:
    explicit WheelSelector(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void moveSelection(int entries);

    QPointer<QWidget> watchedWindow_;  // the window whose unused wheel turns come here
    int pendingWheel_ = 0;  // wheel rotation not yet making a whole notch (high-resolution wheels)
};
