#pragma once
// A window-less strip of tabs. The host forwards its mouse events in pixels and supplies the
// surface to paint into (RequestRedraw); the strip keeps the tabs in order, selects one, scrolls
// when they do not fit (the anchor tab ends flush with the right edge of the tab area, the first
// one shown may be cut off), reorders tabs dragged over each other and closes the selected tab
// from its close button. All calls and signals are on the GUI thread.

#include "ITimer.h"
#include "ReadOnlyColl.h"
#include "TabPaintManager.h"
#include "cTimer.h"

#include <QFont>
#include <QImage>
#include <QObject>

#include <optional>

class TabManager : public QObject, public ITimer, public TabOwner {
    Q_OBJECT
public:
    // Height of the painted strip in pixels.
    static constexpr int StripHeight = 22;
    // Auto-repeat period of a held scroll button.
    static constexpr int ScrollRepeatMs = 100;

    explicit TabManager(QObject* parent = nullptr);
    ~TabManager() override;

    // Appends a tab; `Index` must be -1 (nullptr otherwise).
    TabItem* InsertItem(const QString& Caption, int Index = -1, const QVariant& Icon = {}, bool Visible = true);
    // Removes `item` unless the host cancels ItemClosing; with AutoActivateNext a removed selected
    // tab passes the selection to its neighbour. True when removed.
    bool RemoveItem(TabItem* item, bool AutoActivateNext);
    // Removes every tab; with RequestConfirmation each one through RemoveItem.
    void RemoveAll(bool RequestConfirmation);
    // Removes every tab but the selected one; with RequestConfirmation each one through RemoveItem.
    void RemoveAllButActive(bool RequestConfirmation);

    // The tabs in position order.
    const ReadOnlyColl& Items() const { return items_; }
    // The selected tab, or nullptr.
    TabItem* SelectedItem() const { return selected_; }
    // Selects `tab` and scrolls it into view; nullptr clears the selection.
    void SetSelectedItem(TabItem* tab) override;
    // Layout of the pseudo items and the link to the painter.
    TabPaintManager& PaintManager() { return *paint_; }
    // The strip's font, Tahoma 8 unless set; the default painter does not use it.
    QFont Font();
    // Sets the strip's font.
    void SetFont(const QFont& font) { font_ = font; }

    // Position and size where the strip lands on the host surface; setters re-lay out and redraw.
    int Left() const { return left_; }
    int Top() const { return top_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void SetLeft(int value) { Move(value, top_, width_, height_); }
    void SetTop(int value) { Move(left_, value, width_, height_); }
    void SetWidth(int value) { Move(left_, top_, value, height_); }
    void SetHeight(int value) { Move(left_, top_, width_, value); }
    // Sets all four at once.
    void Move(int lLeft, int lTop, int lWidth, int lHeight);
    // Whether the first ten drawn tabs carry the digits 0 ... 9.
    bool ShowShortcut() const { return showShortcut_; }
    // Shows or hides the digits.
    void SetShowShortcut(bool show);
    // True when at least one tab is visible.
    bool IsAnyVisibleItem() const;
    // The enabled pseudo item or the tab at a point of the host surface, or nullptr.
    TabItem* Hittest(int x, int y);

    // Position of the first and last drawn tab; -1 when there is none.
    int FirstVisible() const { return firstVisible_; }
    int LastVisible() const { return lastVisible_; }
    // Offset (<= 0) of the first drawn tab, which may be cut off at the left.
    int ScrollOffset() const { return scrollOffset_; }
    // Number of visible tabs.
    int VisibleCount() const { return visibleCount_; }
    // Item under the left button since it went down, and item under the mouse.
    TabItem* PushedItem() const { return pushed_; }
    TabItem* HoveredItem() const { return hovered_; }
    // The tab that carried digit `k` at the last paint, or nullptr.
    TabItem* ShortcutItem(int k) const;

    // Layout and redraw are suppressed while the lock is above 0.
    void LockUpdate() { ++updateLock_; }
    // Releases one level of the lock.
    void UnlockUpdate() { updateLock_ = qMax(0, updateLock_ - 1); }

    // Room for tabs at the current width.
    int AvailableWidth() { return paint_->AvailableWidth(width_, items_); }
    // Recomputes FirstVisible, ScrollOffset and LastVisible so the anchor tab ends flush right.
    void UpdateLayout();
    // Scrolls so the tab at position `p` is shown.
    void EnsureVisible(int p);
    // Whether the tabs from FirstVisible to `p` end more than 2 pixels beyond `avail`.
    bool Overflows(int p, int avail) const;

    // Paints into `hDC` (nothing when nullptr), then raises DrawFinished.
    void Refresh(QImage* hDC);
    // Asks the host for a surface and paints into it.
    void Redraw();

    // The host's left button went down at (x, y).
    void MouseDown(int x, int y);
    // The mouse moved to (x, y) with `Button` held (1 left).
    void MouseMove(int Button, int x, int y);
    // `Button` (1 left, other values any other) was released at (x, y).
    void MouseUpAt(int Button, int x, int y);
    // The mouse left the host.
    void MouseLeave();

    // Auto-repeat of a held scroll button.
    void Proc(long long lElapsedMS, int lTimerID) override;

    // Called by a tab whose caption changed.
    void ItemResized(int p) override;
    // Called by a tab shown or hidden.
    void ItemVisibilityChanged(TabItem* tab) override;
    // The painter or the close-button mode changed: every tab is measured again and redrawn.
    void PaintSettingsChanged();

signals:
    // The host sets `hDC` to the surface to paint into; left nullptr nothing is painted.
    void RequestRedraw(QImage*& hDC);
    // The strip was painted into `hDC`.
    void DrawFinished(QImage* hDC);
    // `item` is about to be selected by a click; setting `Cancel` keeps the selection.
    void ItemChanging(TabItem* item, bool& Cancel);
    // `item` was clicked and selected.
    void ItemClick(TabItem* item);
    // A button went up over `item` (nullptr over empty strip); Button is 1 for left, 2 for any other.
    void MouseUp(int Button, TabItem* item);
    // `item` is about to be removed; FromButton when the close button removes it; `Cancel` keeps it.
    void ItemClosing(TabItem* item, bool FromButton, bool& Cancel);
    // A click on a tab failed; `message` is for the user.
    void ErrorRaised(const QString& message);

private:
    void ClickItem(TabItem* item);
    void ScrollStep(int index);
    void UpdateScrollButtons();
    void SwapItems(TabItem* a, TabItem* b);
    struct DrawnTab {
        TabItem* tab;
        int left;
        int right;
    };
    QList<DrawnTab> LayOutDrawnTabs();
    void Paint(QImage* hDC);
    void Renumber(int from);
    void ForgetItem(const TabItem* item);
    void ResetEmpty();
    TabItem* HitTestButtons(int x, int y);
    static QString KeyOf(int position) { return QStringLiteral("#%1").arg(position); }

    ReadOnlyColl items_;
    std::unique_ptr<TabPaintManager> paint_;
    cTimer timer_;
    std::optional<QFont> font_;
    TabItem* selected_ = nullptr;
    TabItem* pushed_ = nullptr;
    TabItem* hovered_ = nullptr;
    QList<TabItem*> shortcuts_;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = StripHeight;
    bool showShortcut_ = false;
    int firstVisible_ = -1;
    int lastVisible_ = -1;
    int scrollOffset_ = 0;
    int visibleCount_ = 0;
    int updateLock_ = 0;
    bool fromButton_ = false;
};
