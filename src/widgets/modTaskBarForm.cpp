#include "modTaskBarForm.h"

#include "PanelAccessory.h"
#include "PanelFollower.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace modTaskBarForm {
namespace {

// How far the window sits from the panel's top edge (left edge on a vertical panel).
constexpr int Inset = 4;
// With fit, how much of the panel's thickness the window leaves free across the panel.
constexpr int FitMargin = 6;

enum class Orientation { None, Horizontal, Vertical };

struct Embedding {
    QPointer<QWidget> window;
    QSize size;
    bool fit = false;
    // Where the window was put last.
    QRect slot;
};

Embedding embedded;
std::function<void()> panelGoneHandler;

// The follower on Qt's X connection, made on first use; nullptr off X11.
PanelFollower* Follower() {
    static QPointer<PanelFollower> follower;
    if (!follower)
        follower = PanelFollower::Create();
    return follower;
}

Orientation OrientationOf(const QRect& panel) {
    if (panel.isEmpty() || panel.width() == panel.height())
        return Orientation::None;
    return panel.width() > panel.height() ? Orientation::Horizontal : Orientation::Vertical;
}

// Where the band ends and the tray begins, along the panel: the tray's left (top) edge, or the
// panel's end when there is no tray.
int TrayEdge(const PanelRects& panel, Orientation orientation) {
    const bool horizontal = orientation == Orientation::Horizontal;
    if (!panel.notify.isEmpty())
        return horizontal ? panel.notify.left() : panel.notify.top();
    return horizontal ? panel.taskbar.right() + 1 : panel.taskbar.bottom() + 1;
}

QRect BandOf(const PanelRects& panel) {
    const Orientation orientation = OrientationOf(panel.taskbar);
    if (orientation == Orientation::None)
        return QRect();
    const int edge = TrayEdge(panel, orientation);
    const QPoint end = orientation == Orientation::Horizontal ? QPoint(edge - 1, panel.taskbar.bottom())
                                                              : QPoint(panel.taskbar.right(), edge - 1);
    return QRect(panel.taskbar.topLeft(), end);
}

PanelRects RectsOf(const PanelWindows& found) {
    PanelRects rects{found.panelRect, QRect(), found.trayRect};
    rects.band = BandOf(rects);
    return rects;
}

// Moves the window when its slot moved; false when there is no panel. The slot depends only on
// the panel's top (left), the band's end, which is the tray's edge, and with fit the panel's
// thickness, so it moves exactly when one of those changes.
bool Place(const PanelRects& panel) {
    if (panel.taskbar.isEmpty())
        return false;
    const QRect slot = SlotFor(panel, embedded.size, embedded.fit);
    if (!slot.isEmpty() && slot != embedded.slot) {
        embedded.slot = slot;
        embedded.window->setGeometry(slot);
    }
    return true;
}

void LosePanel() {
    ReleaseTaskbar();
    const std::function<void()> handler = panelGoneHandler;  // it may set another handler
    if (handler)
        handler();
}

}  // namespace

PanelRects ReadPanel() {
    PanelFollower* follower = Follower();
    return follower ? RectsOf(follower->Find()) : PanelRects();
}

bool TaskbarIsHorizontal() {
    PanelFollower* follower = Follower();
    if (!follower)
        return false;
    const PanelWindows found = follower->Find();
    return !found.panelRect.isEmpty() && found.panelRect.width() == found.screenSize.width();
}

QRect SlotFor(const PanelRects& panel, QSize size, bool fit) {
    const Orientation orientation = OrientationOf(panel.taskbar);
    if (orientation == Orientation::None || size.isEmpty())
        return QRect();
    const bool horizontal = orientation == Orientation::Horizontal;
    const int thickness = horizontal ? panel.taskbar.height() : panel.taskbar.width();
    int& across = horizontal ? size.rheight() : size.rwidth();
    if (fit)
        across = std::min(across, thickness - FitMargin);
    if (across < 1)
        return QRect();
    const int edge = TrayEdge(panel, orientation);
    const QPoint topLeft = horizontal ? QPoint(edge - size.width(), panel.taskbar.top() + Inset)
                                      : QPoint(panel.taskbar.left() + Inset, edge - size.height());
    return QRect(topLeft, size);
}

void EmbedInTaskbar(QWidget* window, int width, int height, bool fit) {
    ReleaseTaskbar();
    PanelFollower* follower = Follower();
    if (!follower || !window)
        return;
    PanelAccessory::Make(*window);
    embedded = Embedding{window, QSize(width, height), fit, QRect()};
    follower->Follow(&LayoutTaskbarSlot);
    // Without a panel the window is let go from the event loop rather than inside this call.
    if (!Place(ReadPanel()))
        follower->RunSoon();
}

void SetPanelGoneHandler(std::function<void()> handler) {
    panelGoneHandler = std::move(handler);
}

void LayoutTaskbarSlot() {
    if (!embedded.window) {  // its owner deleted it
        ReleaseTaskbar();
        return;
    }
    if (!Place(ReadPanel()))
        LosePanel();
}

void ReleaseTaskbar() {
    embedded = Embedding();
    if (PanelFollower* follower = Follower())
        follower->Stop();
}

QWidget* EmbeddedWindow() {
    return embedded.window;
}

}  // namespace modTaskBarForm
