#pragma once
// The strip's built-in look: a dark gradient background, outlined tabs with the selected one in a
// light-to-dark gradient, captions in Arial, and the close and scroll buttons as symbol glyphs
// with a red frame while hovered or pushed.

#include "ITabPainter.h"

#include <QColor>

class DefaultPainter : public ITabPainter {
public:
    // `labelColor` fills the unselected tabs; the strip uses the default dark grey (64, 64, 64).
    explicit DefaultPainter(const QColor& labelColor = QColor(64, 64, 64));

    void DrawItem(MemoryDC& surface, QPainter& painter, TabRect& Bounds, TabItem* item, int itemType) override;
    int CalculateTabWidth(TabItem* item, MemoryDC& surface) override;
    void DrawShortcut(MemoryDC& surface, QPainter& painter, TabRect& Bounds, TabItem* item,
                      int visibleIndex) override;

private:
    void DrawTab(MemoryDC& surface, QPainter& painter, TabRect& bounds, const TabItem& tab);
    void DrawButton(MemoryDC& surface, QPainter& painter, const TabRect& bounds, const TabItem& button,
                    int itemType);

    QColor labelColor_;
};
