/*
 * Measures tabs and reserves room for the strip's buttons, leaving the drawing itself to the
 * current painter. AvailableWidth subtracts the button space and records whether the tabs need
 * scrolling. DrawElement draws the strip-end close button and the scroll buttons along with the
 * background, and the other close button along with the selected tab. A new painter or
 * close-button mode ends in settingsChanged_, so the owner can measure and draw again.
 */
#include "TabPaintManager.h"

#include "DefaultPainter.h"
#include "ReadOnlyColl.h"

#include <QPainter>

// The captions are the symbol-font glyphs the painter draws: a cross, a left and a right triangle.
TabPaintManager::TabPaintManager(std::function<void()> settingsChanged)
    : settingsChanged_(std::move(settingsChanged)),
      painter_(std::make_unique<DefaultPainter>()) {
    closeButton_.caption_ = QStringLiteral("r");
    closeButton_.index_ = 0;
    scrollLeft_.caption_ = QStringLiteral("3");
    scrollLeft_.index_ = -1;
    scrollRight_.caption_ = QStringLiteral("4");
    scrollRight_.index_ = -2;
    measureDc_.CreateDc(1, 1);
}

TabPaintManager::~TabPaintManager() = default;

void TabPaintManager::SetTabTheme(std::unique_ptr<ITabPainter> painter) {
    // Ignoring null keeps painter_ set at all times, which the measuring and drawing methods rely
    // on without testing it.
    if (!painter)
        return;
    painter_ = std::move(painter);
    settingsChanged_();
}

void TabPaintManager::SetShowCloseButton(int mode) {
    closeMode_ = mode;
    closeButton_.visible_ = mode != CloseHidden;
    settingsChanged_();
}

namespace {
int totalVisibleWidth(const ReadOnlyColl& tabs) {
    int total = 0;
    for (const TabItem* tab : tabs.NewEnum())
        if (tab->Visible())
            total += tab->Width();
    return total;
}
}  // namespace

int TabPaintManager::AvailableWidth(int width, const ReadOnlyColl& tabs) {
    if (closeMode_ == CloseAtStripEnd)
        width -= CloseButtonRoom;
    // Compared before the scroll buttons take their room, so tabs that just fit do not scroll.
    // With width 300 and the close button at the end, 284 remains: tabs totalling 284 fit, while
    // 285 need scrolling and the result is 250.
    scrollNeeded_ = width < totalVisibleWidth(tabs);
    return scrollNeeded_ ? width - ScrollButtonsRoom : width;
}

void TabPaintManager::MeasureTab(TabItem& tab) {
    int width = painter_->CalculateTabWidth(&tab, measureDc_);
    // The width depends on the selection in this mode, so a tab has to be measured again when it
    // gains or loses the selection.
    if (tab.Selected() && closeMode_ == CloseOnSelectedTab)
        width += CloseButtonRoom;
    tab.width_ = width;
}

void TabPaintManager::DrawElement(MemoryDC& surface, QPainter& painter, TabRect bounds, TabItem* item,
                                  int itemType, const ReadOnlyColl& tabs) {
    const bool clipped = itemType == ITabPainter::Tab && item && item->IsClipped();
    if (clipped)
        painter.setClipRect(0, 0, AvailableWidth(surface.width(), tabs), surface.height());
    // The painter gets a copy, so the buttons below are placed from the unchanged bounds.
    TabRect drawn = bounds;
    painter_->DrawItem(surface, painter, drawn, item, itemType);

    if (itemType == ITabPainter::Tab && closeMode_ == CloseOnSelectedTab && item && item->Selected())
        DrawPseudoItem(surface, painter, closeButton_, bounds.Right - 18,
                       {bounds.Right - 18, bounds.Top + 5, bounds.Right - 4, bounds.Bottom - 3},
                       ITabPainter::CloseButton);
    if (clipped)
        painter.setClipping(false);
    if (itemType != ITabPainter::Background)
        return;

    if (closeMode_ == CloseAtStripEnd)
        DrawPseudoItem(surface, painter, closeButton_, bounds.Right - 16,
                       {bounds.Right - 16, bounds.Top + 5, bounds.Right - 2, bounds.Bottom - 3},
                       ITabPainter::CloseButton);
    if (scrollRight_.Visible()) {
        // With Right at 300 and a close button at 284, scroll right starts at 268 and scroll left
        // at 252; without it they start at 284 and 268.
        const int x = bounds.Right - (closeMode_ == CloseAtStripEnd ? 32 : 16);
        DrawPseudoItem(surface, painter, scrollRight_, x, {x, bounds.Top + 5, x + 14, bounds.Bottom - 3},
                       ITabPainter::ScrollRight);
        DrawPseudoItem(surface, painter, scrollLeft_, x - 16, {x - 16, bounds.Top + 5, x - 2, bounds.Bottom - 3},
                       ITabPainter::ScrollLeft);
    }
}

void TabPaintManager::DrawPseudoItem(MemoryDC& surface, QPainter& painter, TabItem& item, int left,
                                     TabRect bounds, int type) {
    // For these buttons width_ holds the left edge, not a width, and each draw refreshes it.
    item.width_ = left;
    painter_->DrawItem(surface, painter, bounds, &item, type);
}

void TabPaintManager::DrawShortcut(MemoryDC& surface, QPainter& painter, TabRect bounds, TabItem& tab,
                                   int visibleIndex) {
    painter_->DrawShortcut(surface, painter, bounds, &tab, visibleIndex);
}
