/*
 * Setters that do nothing when the value stays the same and otherwise involve the owner, if there
 * is one.
 */
#include "TabItem.h"

void TabItem::SetCaption(const QString& caption) {
    if (caption == caption_)
        return;
    caption_ = caption;
    if (owner_)
        owner_->ItemResized(index_);
}

void TabItem::SetVisible(bool visible) {
    if (visible == visible_)
        return;
    visible_ = visible;
    if (owner_)
        owner_->ItemVisibilityChanged(this);
}

void TabItem::SetSelected(bool selected) {
    if (!selected) {
        SetBit(StateSelected, false);
        return;
    }
    // With an owner the strip sets the bit, because it must also clear the other tabs' bits.
    if (!owner_) {
        SetBit(StateSelected, true);
        return;
    }
    if (visible_ && !Selected())
        owner_->SetSelectedItem(this);
}
