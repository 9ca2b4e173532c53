#pragma once
// One tab of a TabManager, or one of its three pseudo items (close button, scroll left, scroll
// right), which never have an owner. Changes that affect the layout are reported to the owner.

#include <QString>
#include <QVariant>

class TabItem;

// What a tab reports to the strip that holds it.
class TabOwner {
public:
    // The tab at position `p` changed its caption.
    virtual void ItemResized(int p) = 0;
    // `tab` was shown or hidden.
    virtual void ItemVisibilityChanged(TabItem* tab) = 0;
    // `tab` asks to become the selected tab.
    virtual void SetSelectedItem(TabItem* tab) = 0;

protected:
    ~TabOwner() = default;
};

class TabItem {
public:
    // Bits of State(); for a pseudo item the selected bit means "pushed".
    enum StateBit { StateSelected = 0x1, StateDisabled = 0x4, StateHovered = 0x40 };

    // Shown text.
    QString Caption() const { return caption_; }
    // Sets the text; a different one makes the owner re-measure the tab.
    void SetCaption(const QString& caption);
    // Stored for the host; the default painter does not draw it.
    QVariant Icon() const { return icon_; }
    // Stores the icon.
    void SetIcon(const QVariant& icon) { icon_ = icon; }
    // Whether the tab takes room in the strip.
    bool Visible() const { return visible_; }
    // Shows or hides the tab; the owner updates its layout.
    void SetVisible(bool visible);
    // Position in the strip, 1-based; 0 close button, -1 scroll left, -2 scroll right.
    int Index() const { return index_; }
    // Free for the host.
    QVariant tag;

    // The state bits.
    int State() const { return state_; }
    // Whether the selected (for a pseudo item: pushed) bit is set.
    bool Selected() const { return state_ & StateSelected; }
    // True on a visible tab makes it the owner's selected tab; false only clears the bit.
    void SetSelected(bool selected);
    // Whether the disabled bit is clear.
    bool Enabled() const { return !(state_ & StateDisabled); }
    // Sets or clears the disabled bit.
    void SetEnabled(bool enabled) { SetBit(StateDisabled, !enabled); }
    // Whether the mouse is over the item.
    bool Hovered() const { return state_ & StateHovered; }
    // Sets or clears one state bit without telling the owner.
    void SetBit(StateBit bit, bool on) { state_ = on ? (state_ | bit) : (state_ & ~bit); }

    // A tab: its measured width; a pseudo item: its left edge in the strip as last drawn.
    int Width() const { return width_; }
    // Stores the width or left edge.
    void SetWidth(int width) { width_ = width; }
    // Set while painting: this was the first tab drawn.
    bool IsFirst() const { return first_; }
    // Set while painting: this tab's right edge reached the end of the tab area.
    bool IsClipped() const { return clipped_; }
    // Sets both paint flags.
    void SetPaintFlags(bool first, bool clipped) { first_ = first; clipped_ = clipped; }
    // The strip holding the tab; nullptr for a pseudo item.
    TabOwner* Owner() const { return owner_; }

private:
    friend class TabManager;
    friend class TabPaintManager;

    QString caption_;
    QVariant icon_;
    bool visible_ = false;
    int index_ = 0;
    int state_ = 0;
    int width_ = 0;
    bool first_ = false;
    bool clipped_ = false;
    TabOwner* owner_ = nullptr;
};
