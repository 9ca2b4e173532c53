#pragma once
// What the tab strip asks of a painter: drawing its elements into a surface and measuring tabs.

#include "TabRect.h"

class MemoryDC;
class QPainter;
class TabItem;

class ITabPainter {
public:
    // The elements DrawItem is asked for.
    enum ItemType { Background = 0, Tab = 1, CloseButton = 2, ScrollLeft = 3, ScrollRight = 4 };

    virtual ~ITabPainter() = default;

    // Draws one element with `painter` (open on `surface`) inside `Bounds`, which it may change;
    // `item` is nullptr for the background.
    virtual void DrawItem(MemoryDC& surface, QPainter& painter, TabRect& Bounds, TabItem* item, int itemType) = 0;
    // Width in pixels the tab needs, measured with the fonts of `surface`.
    virtual int CalculateTabWidth(TabItem* item, MemoryDC& surface) = 0;
    // Draws the digit `visibleIndex` on a tab.
    virtual void DrawShortcut(MemoryDC& surface, QPainter& painter, TabRect& Bounds, TabItem* item,
                              int visibleIndex) = 0;
};
