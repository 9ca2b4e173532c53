#pragma once
// Shows one image of an image list under the mouse pointer while something is dragged. Not used
// by the player yet (meant for dragging the playlist's rows). The image is a small window of its own that follows the pointer, inside the
// parent widget when there is one, on the screen otherwise; it never takes the mouse.

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QLabel;

class clsImageDrag {
public:
    clsImageDrag();
    // Ends any drag in progress.
    ~clsImageDrag();
    clsImageDrag(const clsImageDrag&) = delete;
    clsImageDrag& operator=(const clsImageDrag&) = delete;

    // The images StartDrag picks from.
    void SetImagelist(const QList<QPixmap>& images) { images_ = images; }
    // The widget the image is shown in; nullptr shows it on the screen.
    void SetParent(QWidget* parent) { parent_ = parent; }

    // Ends any drag, then drags image `iImageIndex` with its hot spot at (`xOffset`, `yOffset`)
    // inside it; false for an image the list does not have. The image appears at the next DragDrop.
    bool StartDrag(int iImageIndex, int xOffset, int yOffset);
    // Shows the image (if hidden) and moves its hot spot to the pointer.
    void DragDrop();
    // Ends the drag and removes the image.
    void CompleteDrag();
    // true removes the image until the next DragDrop; false performs DragDrop.
    void HideDragImage(bool bState);

    bool IsDragging() const { return dragging_; }
    // The window showing the image while it is shown; nullptr otherwise.
    QWidget* ImageWindow() const;

private:
    QList<QPixmap> images_;
    QPointer<QWidget> parent_;
    QPointer<QLabel> image_;  // a child of the parent, which may delete it first
    QPoint hotSpot_;
    bool dragging_ = false;
};
