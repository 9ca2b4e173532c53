#pragma once
// The report view inside the playlist control: one line per row, whole rows selected, no
// editing, no tree decoration. It reports the mouse to the control as row numbers (-1 for
// empty space) and tells it when a mouse press or a key has been handled, so the control can
// compare the row states before and after.

#include <QTreeView>

class HyperListView : public QTreeView {
    Q_OBJECT
public:
    explicit HyperListView(QWidget* parent = nullptr);

    // The row under a point of the viewport; -1 for empty space.
    int RowAt(const QPoint& point) const;

signals:
    // A mouse button was released over `row`.
    void ButtonReleased(int row, Qt::MouseButton button);
    // A row was double-clicked (never sent for empty space).
    void RowDoubleClicked(int row);
    // A mouse press or a key press has been handled, with whatever selection it made.
    void InputHandled();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
