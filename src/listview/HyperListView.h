#pragma once
// The report view inside the playlist control: one line per row, whole rows selected, no
// editing, no tree decoration. It reports the mouse to the control as row numbers (-1 for
// empty space) and tells it when a mouse press or a key has been handled, so the control can
// compare the row states before and after.

#include <QImage>
#include <QPixmap>
#include <QTreeView>
#include <cstdint>
#include <functional>

class GlossHeader;
class QLabel;

class HyperListView : public QTreeView {
    Q_OBJECT
public:
    explicit HyperListView(QWidget* parent = nullptr);

    // The row under a point of the viewport; -1 for empty space.
    int RowAt(const QPoint& point) const;

    // Shows `picture` behind the rows: tiled from the top-left corner, or once at the top-left
    // corner or centred. A null picture removes it.
    void SetBackgroundPicture(const QImage& picture, bool tiled, bool centred);
    // Blends `bar` (already the row's size) over row `row` at `opacity`/255 with the next paint;
    // whatever paints that part of the view later paints over it.
    void BlendOverRow(int row, const QImage& bar, uint8_t opacity);
    // The rectangle of `row` across all columns, in viewport coordinates; empty for no row.
    QRect RowRect(int row) const;
    // The column header, in the gloss look when skinned.
    GlossHeader& Header() const;
    // Both scroll bars, and the corner where they meet, in the gloss look or the platform's.
    void SetScrollBarsSkinned(bool on);
    // Rows are dragged with the left button only, carrying `dragText` of the row as plain text
    // and showing `image` 8 pixels right of and below the pointer.
    void SetRowDrag(std::function<QString(int)> dragText, std::function<QPixmap()> image);
    // The row carrying the drop-target mark; -1 for none.
    int DropTargetRow() const { return dropTarget_; }
    // Whether dragged `data` is a row of a list: plain text holding a line break.
    static bool IsRowDrag(const QMimeData* data);

signals:
    // A drag of `row` began.
    void RowDragStarted(int row);
    // A dragged row was dropped on `row` (the last row for empty space below the rows).
    void RowDropped(int row);
    // Files were dropped: their local paths in order (any that were not local files are left out).
    void FilesDropped(const QStringList& paths);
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
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void paintBackgroundPicture(QPainter& painter) const;

    void markDropTarget(int row);

    QLabel* corner_;
    Qt::MouseButton pressedButton_ = Qt::NoButton;
    std::function<QString(int)> dragText_;
    std::function<QPixmap()> dragImage_;
    int dropTarget_ = -1;
    QImage picture_;
    QPixmap tile_;  // the picture, converted once for tiling
    bool tiled_ = true;
    bool centred_ = false;
    struct PendingBar {
        QRect rect;
        QImage image;
        uint8_t opacity = 0;
    } bar_;
};
