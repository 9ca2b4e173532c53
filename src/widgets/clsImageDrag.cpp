/*
 * Carries a label showing the chosen image along with the pointer. StartDrag creates it hidden,
 * DragDrop places and shows it on each call, and CompleteDrag deletes it.
 */
#include "clsImageDrag.h"

#include <QCursor>
#include <QLabel>

clsImageDrag::clsImageDrag() = default;

clsImageDrag::~clsImageDrag() {
    CompleteDrag();
}

bool clsImageDrag::StartDrag(int iImageIndex, int xOffset, int yOffset) {
    CompleteDrag();
    if (iImageIndex < 0 || iImageIndex >= images_.size())
        return false;
    image_ = new QLabel(parent_.data(), parent_ ? Qt::Widget : Qt::ToolTip | Qt::FramelessWindowHint);
    image_->setAttribute(Qt::WA_TransparentForMouseEvents);
    image_->setPixmap(images_.at(iImageIndex));
    image_->resize(images_.at(iImageIndex).size());
    hotSpot_ = QPoint(xOffset, yOffset);
    dragging_ = true;
    return true;
}

void clsImageDrag::DragDrop() {
    // The label is null when its parent was deleted during the drag; the drag still counts as
    // running until CompleteDrag.
    if (!dragging_ || !image_)
        return;
    const QPoint pointer = parent_ ? parent_->mapFromGlobal(QCursor::pos()) : QCursor::pos();
    // Pointer (300, 200) with hot spot (10, 5) puts the corner at (290, 195).
    image_->move(pointer - hotSpot_);
    image_->raise();
    image_->show();
}

void clsImageDrag::CompleteDrag() {
    if (!dragging_)
        return;
    // Deleting null is harmless, so a label already deleted by its parent needs no check.
    delete image_.data();
    dragging_ = false;
}

void clsImageDrag::HideDragImage(bool bState) {
    if (!dragging_)
        return;
    if (bState && image_)
        image_->hide();
    else
        DragDrop();
}

QWidget* clsImageDrag::ImageWindow() const {
    return image_ && image_->isVisible() ? image_.data() : nullptr;
}
