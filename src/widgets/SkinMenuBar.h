#pragma once
// The menu bar a skin draws for a window. The window's own QMenuBar is hidden and its top-level
// items are laid out in one row under the caption, painted from the skin's bar pieces (A, B, C),
// with the hot item over the D-E-F highlight and the pressed one over G-H-I. The pointer makes an
// item hot; a press opens its menu below the item, or triggers an item without menu; while a menu
// is open, Left and Right move to the previous or next item's menu (wrapping), and the pointer
// over another item opens that one's instead; Alt with an item's marked letter ("&") opens it.
//
// The skinner owns the bar: it places it (Layout), paints it inside its frame (Paint) and hands
// it the pointer and key events that reach the frame.

#include "SkinFile.h"

#include <QFont>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <vector>

class QAction;
class QEvent;
class QKeyEvent;
class QMenu;
class QPainter;
class QWidget;
class SkinPicture;

class SkinMenuBar : public QObject {
    Q_OBJECT
public:
    SkinMenuBar(QWidget& window, const SkinFile::Record& record, const SkinPicture& picture);
    ~SkinMenuBar() override;

    // Takes `bar` over: hides it and reads its top-level items. nullptr leaves the skin no bar.
    void Take(QMenuBar* bar);
    // Shows the taken bar again and forgets it.
    void Release();
    QMenuBar* Taken() const { return bar_; }

    // True when the taken bar has at least one visible top-level item.
    bool HasItems() const;
    // Piece A's height when the bar has items, else 0.
    int Height() const;
    // Lays the items out in the row at `top` (the caption's height) of a window `windowWidth` wide.
    void Layout(int top, int windowWidth);
    // The bar's rectangle on the window (empty without items).
    QRect Area() const { return area_; }
    // Item rectangles on the window, in item order.
    QRect ItemRect(int item) const;
    int ItemCount() const { return int(items_.size()); }

    void Paint(QPainter& painter, bool windowActive) const;

    // Pointer and keys that reached the window's frame; true when the bar used them.
    bool MouseMove(QPoint point);
    bool MousePress(QPoint point);
    void Leave();
    bool KeyPress(const QKeyEvent& event);

    int HotItem() const { return hot_; }
    int OpenItem() const { return open_; }
    // The menu shown for the open item, nullptr when none is open.
    QMenu* OpenMenu() const;

signals:
    // Part of the bar needs painting again.
    void RepaintNeeded(QRect area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Item {
        QAction* action = nullptr;
        QRect rect;
    };

    void readItems();
    void itemsChanged();
    int itemAt(QPoint point) const;
    int itemMarked(int key) const;
    bool canOpen(int item) const;
    int neighbour(int item, int step) const;
    void setHot(int item);
    void paintItem(QPainter& painter, int item, bool windowActive) const;

    void activate(int item);
    void open(int item);
    int runMenu(int item);
    bool openMenuEvent(QMenu& menu, QEvent& event);
    bool arrowKey(const QKeyEvent& event);
    bool pointerMoved(QPoint global);
    bool pointerPressed(QMenu& menu, QPoint global);
    bool switchTo(int item);

    QWidget& window_;
    const SkinFile::Record& record_;
    const SkinPicture& picture_;
    QFont font_;
    QPointer<QMenuBar> bar_;
    std::vector<Item> items_;
    int top_ = 0;
    int windowWidth_ = 0;
    QRect area_;
    int hot_ = -1;
    int open_ = -1;
    QPointer<QMenu> openMenu_;
    int wanted_ = -1;  // the item whose menu opens once the open one has closed, -1 for none
};
