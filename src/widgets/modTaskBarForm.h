#pragma once
// Keeps one small window (the mini-player) in the desktop's panel on X11. The "taskbar" is the
// panel: the dock window (EWMH window type _NET_WM_WINDOW_TYPE_DOCK) that spans the screen's
// full width or height; the "notification area" is the system tray inside it (the window owning
// the _NET_SYSTEM_TRAY_S<screen> selection); the "task-button band" is the panel's part before
// the tray. The embedded window goes into the gap before the tray: on a horizontal panel 4 pixels
// below its top with its right edge at the tray's left edge; on a vertical panel 4 pixels from
// its left with its bottom at the tray's top. It stays above the panel, on every desktop, out
// of the task list and the pager. A panel does not let another program shrink its band, so the
// window sits over the band's end.
//
// The layout follows the panel: at once on the X events that move or resize the panel or the
// tray, and on a 70 ms tick that lays out only when the panel's top, the band's end or the
// tray's edge changed since the previous tick. One embedded window at a time. Window thread only.

#include <QRect>

#include <functional>

class QWidget;

namespace modTaskBarForm {

// Screen rectangles of the panel, its task-button band and its tray; empty when absent.
struct PanelRects {
    QRect taskbar;
    QRect band;
    QRect notify;
};

// What the X server says now (no panel, no X11 platform: all empty).
PanelRects ReadPanel();

// True exactly when there is a panel and it spans the desktop's full width.
bool TaskbarIsHorizontal();

// Where a window of `size` goes for the panel rectangles `panel` (empty when the panel is square
// or absent): the layout rule, pure so it can be checked without a server. With `fit` the
// window's extent across the panel is at most the panel's thickness less 6 pixels.
QRect SlotFor(const PanelRects& panel, QSize size, bool fit = false);

// Makes `window` the embedded window (width x height, narrowed to the panel by `fit` as SlotFor
// does), places it and starts following the panel. Made before it is shown, the window shows in
// its slot; a shown window stays shown. It becomes a frameless window of the dock type (a window
// manager keeps a normal window off the panel's edge) above the others, on every desktop and out of the
// task list and the pager, and it still takes clicks; setting its flags again undoes the type.
// Without a panel the window is released from the event loop, the panel-gone handler running as
// below. Nothing happens off X11.
void EmbedInTaskbar(QWidget* window, int width, int height, bool fit);

// Runs when the panel goes away while a window is embedded (the window is released first); the
// player closes its mini-player then and shows its main window.
void SetPanelGoneHandler(std::function<void()> handler);

// Lays the embedded window out if the panel changed since the last time (the tick's routine).
void LayoutTaskbarSlot();

// Stops following the panel and forgets the embedded window, which keeps its flags and place;
// safe to call when none is embedded.
void ReleaseTaskbar();

// The embedded window, nullptr when none.
QWidget* EmbeddedWindow();

}  // namespace modTaskBarForm
