/*
 * Keeps a strip of tabs, works out which part of it fits, paints that part off screen and turns
 * mouse events into selecting, closing, scrolling and swapping. The scroll state is firstVisible_
 * plus scrollOffset_, the x of that tab's left edge, which is negative when its left part is cut
 * off. UpdateLayout and Redraw both return at once while updateLock_ is above zero, which lets a
 * multi-step change appear as one. A press stores its target in pushed_, which dragging, the
 * scroll timer and the release then work from.
 */
#include "TabManager.h"

#include "clsRender.h"

#include <QPainter>

#include <exception>

namespace {
constexpr int LeftButton = 1;
// The pseudo items answer the mouse in a 14 x 16 pixel box 3 pixels below the strip's top.
constexpr int ButtonHitTop = 3;
constexpr int ButtonHitBottom = 19;
constexpr int ButtonHitWidth = 14;
// Hit boxes are half-open: the left and top edges belong to the box, the right and bottom ones
// do not (as TabRect).
bool Contains(int left, int top, int right, int bottom, int x, int y) {
    return x >= left && x < right && y >= top && y < bottom;
}
}  // namespace

// The callback makes a changed paint setting re-measure the tabs, since their stored widths may no
// longer hold.
TabManager::TabManager(QObject* parent)
    : QObject(parent), paint_(std::make_unique<TabPaintManager>([this] { PaintSettingsChanged(); })) {}

// The timer was started with a pointer to this object, so it must not outlive it.
TabManager::~TabManager() {
    timer_.TmrStop();
}

// Tabs can only be appended: an Index other than -1 creates nothing. The fields are written
// directly and the owner is set after them, so the setters' notifications cannot run on a
// half-built tab.
TabItem* TabManager::InsertItem(const QString& Caption, int Index, const QVariant& Icon, bool Visible) {
    if (Index != -1)
        return nullptr;
    auto owned = std::make_unique<TabItem>();
    TabItem* tab = owned.get();
    // Keys are derived from positions. Index, position and key must agree, or RemoveItem no longer
    // finds the tab.
    items_.Add(std::move(owned), KeyOf(items_.Count() + 1));
    tab->index_ = items_.Count();
    tab->caption_ = Caption;
    tab->visible_ = Visible;
    paint_->MeasureTab(*tab);
    tab->icon_ = Icon;
    tab->owner_ = this;
    // Position 1 may hold a hidden tab; the walks that start at firstVisible_ skip hidden ones.
    if (Visible && firstVisible_ < 1)
        firstVisible_ = lastVisible_ = 1;
    UpdateLayout();
    if (Visible) {
        ++visibleCount_;
        Redraw();
    }
    return tab;
}

bool TabManager::RemoveItem(TabItem* item, bool AutoActivateNext) {
    // Accepts only a tab stored here under its own position; the pointer must still be alive,
    // because its index is read first.
    if (!item || items_.item(KeyOf(item->Index())) != item)
        return false;
    bool cancel = false;
    // The host can veto here, before anything has changed.
    emit ItemClosing(item, fromButton_, cancel);
    if (cancel)
        return false;

    LockUpdate();
    const int position = item->Index();
    const bool wasSelected = item == selected_;
    const bool wasVisible = item->Visible();
    // Holds the tab until the function returns, so the comparisons below still use a live object.
    // Afterwards the caller's pointer is dangling.
    std::unique_ptr<TabItem> removed = items_.Remove(KeyOf(position));
    ForgetItem(removed.get());
    const int left = items_.Count();
    if (left == 0) {
        ResetEmpty();
    } else if (position > left) {
        // The last tab went, so no other position changes: after removing 5 of 5, tab 4 is
        // selected.
        if (wasSelected && AutoActivateNext)
            SetSelectedItem(items_.item(left));
        else if (!wasSelected && left == 1)
            EnsureVisible(1);
    } else {
        // Later tabs moved down by one. After removing 3 of 5, the old 4 and 5 become 3 and 4 and
        // tab 2 is selected; after removing 1, the new tab 1 is.
        Renumber(position);
        if (wasSelected && AutoActivateNext)
            SetSelectedItem(items_.item(position == 1 ? 1 : position - 1));
    }
    // ResetEmpty may already have set the count to 0, which must not become -1.
    if (wasVisible && visibleCount_ > 0)
        --visibleCount_;
    updateLock_ = 0;
    UpdateLayout();
    Redraw();
    return true;
}

// A removed tab is deleted, so nothing may keep pointing at it; a removed selected tab leaves no
// selection until a neighbour or the host picks one.
void TabManager::ForgetItem(const TabItem* item) {
    if (selected_ == item)
        selected_ = nullptr;
    if (pushed_ == item)
        pushed_ = nullptr;
    if (hovered_ == item)
        hovered_ = nullptr;
    shortcuts_.removeAll(const_cast<TabItem*>(item));
}

void TabManager::ResetEmpty() {
    pushed_ = selected_ = hovered_ = nullptr;
    shortcuts_.clear();
    scrollOffset_ = 0;
    firstVisible_ = lastVisible_ = -1;
    visibleCount_ = 0;
}

// Going upwards, each new key has just been freed: with 3 removed, key 4 becomes 3, then key 5
// becomes 4, so no two tabs share a key.
void TabManager::Renumber(int from) {
    for (int p = from; p <= items_.Count(); ++p) {
        items_.item(p)->index_ = p;
        items_.Rekey(p, KeyOf(p));
    }
}

void TabManager::RemoveAll(bool RequestConfirmation) {
    if (RequestConfirmation) {
        // Backwards, because a removal renumbers only the tabs behind it. Tabs the host refuses to
        // close stay.
        for (int p = items_.Count(); p >= 1; --p)
            RemoveItem(items_.item(p), false);
        return;
    }
    // Without confirmation no ItemClosing is emitted.
    items_.Clear();
    ResetEmpty();
    UpdateLayout();
    Redraw();
}

void TabManager::RemoveAllButActive(bool RequestConfirmation) {
    if (RequestConfirmation) {
        for (int p = items_.Count(); p >= 1; --p)
            if (items_.item(p) != selected_)
                RemoveItem(items_.item(p), false);
        return;
    }
    if (!selected_) {
        RemoveAll(false);
        return;
    }
    // Taken out before Clear, which would delete it with the others; selected_ stays valid
    // throughout.
    std::unique_ptr<TabItem> kept = items_.Remove(KeyOf(selected_->Index()));
    items_.Clear();
    kept->index_ = 1;
    const bool visible = kept->Visible();
    items_.Add(std::move(kept), KeyOf(1));
    pushed_ = hovered_ = nullptr;
    shortcuts_.clear();
    // A hidden survivor leaves nothing to draw, which -1 expresses.
    firstVisible_ = lastVisible_ = visible ? 1 : -1;
    scrollOffset_ = 0;
    visibleCount_ = visible ? 1 : 0;
    UpdateLayout();
    Redraw();
}

// A null tab clears the selection; a tab already selected is only scrolled into view.
void TabManager::SetSelectedItem(TabItem* tab) {
    if (tab && tab->Selected()) {
        EnsureVisible(tab->Index());
        return;
    }
    for (TabItem* each : items_.NewEnum())
        each->SetBit(TabItem::StateSelected, false);
    // Holds back the redraw inside EnsureVisible, so that one at the end shows the finished state.
    LockUpdate();
    if (selected_)
        paint_->MeasureTab(*selected_);
    selected_ = tab;
    if (tab) {
        tab->SetBit(TabItem::StateSelected, true);
        // Measured after its bit is set, as the old tab is after its bit is cleared, so a width
        // that depends on selection is current when EnsureVisible adds up widths.
        paint_->MeasureTab(*tab);
        EnsureVisible(tab->Index());
    }
    updateLock_ = 0;
    Redraw();
}

QFont TabManager::Font() {
    if (!font_)
        font_ = QFont(QStringLiteral("Tahoma"), 8);
    return *font_;
}

void TabManager::Move(int lLeft, int lTop, int lWidth, int lHeight) {
    left_ = lLeft;
    top_ = lTop;
    width_ = lWidth;
    height_ = lHeight;
    UpdateLayout();
    Redraw();
}

void TabManager::SetShowShortcut(bool show) {
    showShortcut_ = show;
    Redraw();
}

bool TabManager::IsAnyVisibleItem() const {
    for (const TabItem* tab : items_.NewEnum())
        if (tab->Visible())
            return true;
    return false;
}

// Counts from 0 in the order of the last painting, which rebuilds the list; with shortcuts off it
// is empty.
TabItem* TabManager::ShortcutItem(int k) const {
    return k >= 0 && k < shortcuts_.size() ? shortcuts_[k] : nullptr;
}

void TabManager::UpdateLayout() {
    if (updateLock_ > 0)
        return;
    const int avail = AvailableWidth();
    const int n = items_.Count();
    if (n > 0) {
        // The anchor is the tab whose right edge is kept in view: the last visible one, or the
        // selected one when it lies after the first visible tab.
        int anchor = lastVisible_;
        if (selected_ && firstVisible_ < selected_->Index())
            anchor = selected_->Index();
        firstVisible_ = 1;
        if (anchor >= 1) {
            int room = avail;
            bool cut = false;
            for (int p = qMin(n, anchor); p >= 1 && !cut; --p) {
                const TabItem* tab = items_.item(p);
                if (!tab->Visible())
                    continue;
                room -= tab->Width();
                // With 200 pixels and three tabs of 90, the room goes 110, 20, -70: tab 1 comes
                // first at offset -70 and tab 3 ends exactly at 200.
                if (room < 1) {
                    firstVisible_ = p;
                    scrollOffset_ = room;
                    cut = true;
                }
            }
            if (!cut)
                scrollOffset_ = 0;
        }
        // Unscrolled, the last tab is found by adding widths from the left. In a scrolled strip,
        // LayOutDrawnTabs updates it when painting.
        if (firstVisible_ == 1 && scrollOffset_ == 0) {
            lastVisible_ = n;
            int sum = 0;
            for (int p = 1; p <= n; ++p) {
                const TabItem* tab = items_.item(p);
                if (!tab->Visible())
                    continue;
                sum += tab->Width();
                if (sum >= avail) {
                    lastVisible_ = p;
                    break;
                }
            }
        }
    }
    UpdateScrollButtons();
}

// Whether the right edge of tab p lies more than 2 pixels past the tab area, given the current
// scroll state: with 200 available, 202 still fits and 203 does not.
bool TabManager::Overflows(int p, int avail) const {
    int right = scrollOffset_;
    for (int q = qMax(1, firstVisible_); q <= qMin(p, items_.Count()); ++q)
        if (items_.item(q)->Visible())
            right += items_.item(q)->Width();
    return right - avail > 2;
}

void TabManager::EnsureVisible(int p) {
    if (p == firstVisible_) {
        if (scrollOffset_ != 0) {
            scrollOffset_ = 0;
            Redraw();
        }
    } else if (p < firstVisible_) {
        // A tab before the first one becomes the first, shown from its left edge.
        firstVisible_ = qMax(1, p);
        scrollOffset_ = 0;
        Redraw();
    } else {
        const int avail = AvailableWidth();
        if (!Overflows(p, avail))
            return;
        int room = avail;
        for (int q = qMin(p, items_.Count()); q >= 1; --q) {
            const TabItem* tab = items_.item(q);
            if (!tab->Visible())
                continue;
            // Scrolls just far enough for p to end at the right edge: with 200 pixels, tabs of 80
            // and p = 4, the room goes 120, 40, -40, so tab 2 comes first at offset -40.
            if (room - tab->Width() < 1) {
                firstVisible_ = q;
                scrollOffset_ = room - tab->Width();
                Redraw();
                return;
            }
            room -= tab->Width();
        }
    }
}

void TabManager::UpdateScrollButtons() {
    const int avail = AvailableWidth();
    TabItem& left = paint_->ScrollLeftButton();
    TabItem& right = paint_->ScrollRightButton();
    const bool needed = paint_->ScrollNeeded();
    // Hidden buttons keep their old enabled bits; hit testing skips them anyway.
    if (needed) {
        right.SetEnabled(lastVisible_ > 1 && (Overflows(lastVisible_, avail) || lastVisible_ < visibleCount_));
        left.SetEnabled(scrollOffset_ != 0 || firstVisible_ > 1);
    }
    left.visible_ = needed;
    right.visible_ = needed;
}

void TabManager::ItemResized(int p) {
    TabItem* tab = items_.item(p);
    if (!tab)
        return;
    paint_->MeasureTab(*tab);
    if (tab->Visible() && p >= firstVisible_ && !Overflows(p, AvailableWidth())) {
        UpdateLayout();
        Redraw();
    }
}

void TabManager::ItemVisibilityChanged(TabItem* tab) {
    // The tab's flag has already changed, and SetVisible calls only on a real change, so each call
    // counts exactly once.
    visibleCount_ += tab->Visible() ? 1 : -1;
    UpdateLayout();
    Redraw();
}

void TabManager::PaintSettingsChanged() {
    for (TabItem* tab : items_.NewEnum())
        paint_->MeasureTab(*tab);
    UpdateLayout();
    Redraw();
}

// The collection keeps keys with positions, so only the two indexes need exchanging; selected_ and
// pushed_ follow their tabs because they are pointers.
void TabManager::SwapItems(TabItem* a, TabItem* b) {
    const int positionA = a->Index();
    const int positionB = b->Index();
    items_.Swap(positionA, positionB);
    a->index_ = positionB;
    b->index_ = positionA;
    Redraw();
}

void TabManager::Redraw() {
    if (updateLock_ > 0)
        return;
    QImage* hDC = nullptr;
    // The host supplies the target image through the argument; if it stays null, nothing is
    // painted.
    emit RequestRedraw(hDC);
    Refresh(hDC);
}

void TabManager::Refresh(QImage* hDC) {
    if (!hDC)
        return;
    Paint(hDC);
    emit DrawFinished(hDC);
}

// Walks the tabs from FirstVisible to the one that reaches the end of the tab area, marking the
// first and the clipped one, and sets LastVisible. Done before anything is drawn so the scroll
// buttons show the state of the tabs drawn with them.
QList<TabManager::DrawnTab> TabManager::LayOutDrawnTabs() {
    QList<DrawnTab> drawn;
    if (firstVisible_ < 1)
        return drawn;
    const int avail = AvailableWidth();
    int x = scrollOffset_;
    int reached = firstVisible_;
    for (int p = firstVisible_; p <= items_.Count(); ++p) {
        TabItem* tab = items_.item(p);
        if (!tab->Visible())
            continue;
        reached = p;
        const int right = x + tab->Width();
        // A tab ending exactly at the edge also counts as clipped and ends the walk, since no room
        // is left for another.
        tab->SetPaintFlags(drawn.isEmpty(), right >= avail);
        drawn << DrawnTab{tab, x, right};
        if (tab->IsClipped())
            break;
        x = right;
    }
    lastVisible_ = qMin(reached, visibleCount_);
    return drawn;
}

void TabManager::Paint(QImage* hDC) {
    MemoryDC surface;
    surface.CreateDc(width_, StripHeight);
    QPainter painter;
    if (!surface.BeginPaint(painter))
        return;
    // Must precede UpdateScrollButtons, which reads the lastVisible_ set here.
    const QList<DrawnTab> drawn = LayOutDrawnTabs();
    UpdateScrollButtons();
    shortcuts_.clear();
    paint_->DrawElement(surface, painter, {0, 0, width_, StripHeight}, nullptr, ITabPainter::Background, items_);
    for (const DrawnTab& each : drawn) {
        const TabRect bounds{each.left, 0, each.right, StripHeight};
        paint_->DrawElement(surface, painter, bounds, each.tab, ITabPainter::Tab, items_);
        if (showShortcut_ && shortcuts_.size() < 10) {
            // The size before appending serves as the number, so the tabs get 0 to 9 and match
            // ShortcutItem.
            paint_->DrawShortcut(surface, painter, bounds, *each.tab, int(shortcuts_.size()));
            shortcuts_ << each.tab;
        }
    }
    // Drawing must be finished before the surface is copied to the target.
    painter.end();
    clsRender::Blit(hDC, left_, top_, width_, height_, surface.hDC(), 0, 0);
}

TabItem* TabManager::HitTestButtons(int x, int y) {
    for (TabItem* button : {&paint_->CloseButton(), &paint_->ScrollLeftButton(), &paint_->ScrollRightButton()}) {
        if (!button->Visible())
            continue;
        // For a button Width is its left edge as last drawn: with left_ 10 and an edge of 100, x
        // from 110 to 123 hits.
        const int left = left_ + button->Width();
        if (Contains(left, top_ + ButtonHitTop, left + ButtonHitWidth, top_ + ButtonHitBottom, x, y))
            return button->Enabled() ? button : nullptr;
    }
    return nullptr;
}

TabItem* TabManager::Hittest(int x, int y) {
    if (TabItem* button = HitTestButtons(x, y))
        return button;
    if (firstVisible_ < 1)
        return nullptr;
    // Repeats the walk of LayOutDrawnTabs, shifted by the strip's origin. The two must stay in
    // step, or clicks would land on other tabs than those drawn.
    const int avail = AvailableWidth();
    int x0 = scrollOffset_;
    for (int p = firstVisible_; p <= items_.Count(); ++p) {
        TabItem* tab = items_.item(p);
        if (!tab->Visible())
            continue;
        const int right = x0 + tab->Width();
        if (Contains(left_ + x0, top_, left_ + right, top_ + height_, x, y))
            return tab;
        if (right >= avail)
            break;
        x0 = right;
    }
    return nullptr;
}

void TabManager::MouseDown(int x, int y) {
    pushed_ = Hittest(x, y);
    if (!pushed_)
        return;
    // The close button only looks pushed for now; it acts on release, so moving off it first
    // cancels the click.
    if (pushed_->Index() == 0) {
        pushed_->SetBit(TabItem::StateSelected, true);
        Redraw();
        return;
    }
    ClickItem(pushed_);
}

void TabManager::MouseMove(int Button, int x, int y) {
    TabItem* hit = Hittest(x, y);
    if (hit == hovered_)
        return;
    if (hovered_)
        hovered_->SetBit(TabItem::StateHovered, false);
    hovered_ = hit;
    if (hit) {
        if (Button == LeftButton && pushed_) {
            // Dragging one tab onto another swaps them at once. The dragged tab now holds the
            // other's position, so it becomes the hovered one and further moves over it change
            // nothing.
            if (pushed_->Index() > 0 && hit->Index() > 0) {
                SwapItems(pushed_, hit);
                hovered_ = pushed_;
                Redraw();
                return;
            }
        } else if (Button == LeftButton) {
            Redraw();
            return;
        }
        if (hit->Enabled())
            hit->SetBit(TabItem::StateHovered, true);
    }
    Redraw();
}

void TabManager::MouseUpAt(int Button, int x, int y) {
    TabItem* hit = Hittest(x, y);
    if (Button == LeftButton) {
        if (!pushed_)
            return;
        if (pushed_->Index() <= 0) {
            pushed_->SetBit(TabItem::StateSelected, false);
            Redraw();
        }
        // Scroll buttons are excluded because the timer did their work while they were held.
        if (hit == pushed_ && pushed_->Index() >= 0) {
            if (hit->Index() >= 1)
                emit MouseUp(1, hit);
            // Checked again because a MouseUp handler may have removed the tab, in which case
            // ForgetItem has cleared pushed_.
            if (pushed_)
                ClickItem(pushed_);
        } else if (pushed_ == selected_ && hit && hit->Index() >= 1) {
            SwapItems(pushed_, hit);
        }
    } else {
        // Other mouse buttons are ignored on the pseudo items; over empty space the host gets a
        // null tab.
        if (hit && hit->Index() <= 0)
            return;
        emit MouseUp(2, hit);
    }
    timer_.TmrStop();
    pushed_ = nullptr;
}

void TabManager::MouseLeave() {
    if (hovered_)
        hovered_->SetBit(TabItem::StateHovered, false);
    hovered_ = nullptr;
    Redraw();
}

void TabManager::ClickItem(TabItem* item) {
    try {
        const int index = item->Index();
        if (index == -1 || index == -2) {
            item->SetBit(TabItem::StateSelected, true);
            // Only starts the repeat; the scrolling itself is done in Proc, until the release or
            // the end of the strip stops it.
            timer_.TmrStart(this, ScrollRepeatMs, 0);
        } else if (index == 0) {
            if (!selected_)
                return;
            // Lets ItemClosing tell the host that the close button was used; reset afterwards so
            // other removals do not carry it.
            fromButton_ = true;
            RemoveItem(selected_, false);
            fromButton_ = false;
        } else {
            bool cancel = false;
            emit ItemChanging(item, cancel);
            if (cancel)
                return;
            SetSelectedItem(item);
            emit ItemClick(item);
        }
    } catch (const std::exception&) {
        // An exception skips the reset above, so it is repeated here.
        fromButton_ = false;
        emit ErrorRaised(QStringLiteral("Error OnItem Click item TabItem неуспеваю создать обект"));
    }
}

void TabManager::Proc(long long, int) {
    // The pushed item can vanish between ticks, for instance when all tabs are removed.
    if (!pushed_) {
        timer_.TmrStop();
        return;
    }
    ScrollStep(pushed_->Index());
}

void TabManager::ScrollStep(int index) {
    if (index == -1) {
        // First brings a cut-off tab fully into view, then moves back two positions per step: from
        // tab 5 at offset -30 to 5 at 0, then 3, then 1.
        if (scrollOffset_ != 0) {
            scrollOffset_ = 0;
            UpdateScrollButtons();
            Redraw();
        } else if (firstVisible_ > 1) {
            firstVisible_ = qMax(1, firstVisible_ - 2);
            UpdateScrollButtons();
            Redraw();
        }
    } else {
        lastVisible_ = qMin(lastVisible_ + 2, visibleCount_);
        // Scrolls only if the new last tab does not fit yet.
        EnsureVisible(lastVisible_);
        UpdateScrollButtons();
    }
    // The end is reached: the repeat stops and the button is redrawn disabled, while pushed_ stays
    // set until the release.
    if (pushed_ && !pushed_->Enabled()) {
        timer_.TmrStop();
        Redraw();
    }
}
