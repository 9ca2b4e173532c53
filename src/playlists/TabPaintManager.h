#pragma once
// Lays out the strip's pseudo items (close button, scroll buttons), measures tabs and hands every
// element to the painter. Owned by a TabManager, which it tells when its settings change.

#include "ITabPainter.h"
#include "MemoryDC.h"
#include "TabItem.h"

#include <functional>
#include <memory>

class ReadOnlyColl;

class TabPaintManager {
public:
    // Where the close button goes (ShowCloseButton).
    enum CloseButtonMode { CloseHidden = 1, CloseAtStripEnd = 2, CloseOnSelectedTab = 4 };
    // Room the close button takes at the strip's end, and the extra width of the selected tab in mode 4.
    static constexpr int CloseButtonRoom = 16;
    // Room the two scroll buttons take.
    static constexpr int ScrollButtonsRoom = 34;

    // Starts with the default painter and the close button invisible (mode 0); `settingsChanged`
    // runs whenever the painter or the close-button mode changes.
    explicit TabPaintManager(std::function<void()> settingsChanged);
    ~TabPaintManager();

    // Replaces the painter; the strip re-measures and redraws.
    void SetTabTheme(std::unique_ptr<ITabPainter> painter);
    // The close-button mode: 1 hidden, 2 at the strip's end, 4 on the selected tab, other visible nowhere.
    int ShowCloseButton() const { return closeMode_; }
    // Sets the mode; the strip re-measures and redraws.
    void SetShowCloseButton(int mode);

    // The close button pseudo item (Index 0).
    TabItem& CloseButton() { return closeButton_; }
    // The scroll-left pseudo item (Index -1).
    TabItem& ScrollLeftButton() { return scrollLeft_; }
    // The scroll-right pseudo item (Index -2).
    TabItem& ScrollRightButton() { return scrollRight_; }
    // Whether the tabs were wider than the room at the last AvailableWidth.
    bool ScrollNeeded() const { return scrollNeeded_; }

    // Room for `tabs` in a strip `width` wide; refreshes ScrollNeeded.
    int AvailableWidth(int width, const ReadOnlyColl& tabs);
    // Stores the tab's width as the painter measures it, 16 more when it carries the close button.
    void MeasureTab(TabItem& tab);
    // Draws one element and the pseudo items that belong to it; a clipped tab is cut where the
    // room for `tabs` ends.
    void DrawElement(MemoryDC& surface, QPainter& painter, TabRect bounds, TabItem* item, int itemType,
                     const ReadOnlyColl& tabs);
    // Draws the digit `visibleIndex` on a tab.
    void DrawShortcut(MemoryDC& surface, QPainter& painter, TabRect bounds, TabItem& tab, int visibleIndex);

private:
    void DrawPseudoItem(MemoryDC& surface, QPainter& painter, TabItem& item, int left, TabRect bounds, int type);
    std::function<void()> settingsChanged_;
    std::unique_ptr<ITabPainter> painter_;
    int closeMode_ = 0;
    TabItem closeButton_;
    TabItem scrollLeft_;
    TabItem scrollRight_;
    MemoryDC measureDc_;
    bool scrollNeeded_ = false;
};
