#pragma once
// Finds the desktop's panel and its system tray on an X server. The panel is a viewable window
// of type _NET_WM_WINDOW_TYPE_DOCK spanning the screen's full width or height, looked for among
// the root's client list (where a window manager lists the windows it reparented) and the root's
// own children (where docks live when nothing reparents them). The tray is the owner of the
// _NET_SYSTEM_TRAY_S<screen> selection, where it lies inside the panel.

#include "XcbQueries.h"

#include <QRect>
#include <QSize>

#include <xcb/xcb.h>

#include <optional>
#include <vector>

struct PanelWindows {
    xcb_window_t panel = XCB_WINDOW_NONE;
    // The panel's top-level ancestor: the window manager's frame, or the panel itself.
    xcb_window_t frame = XCB_WINDOW_NONE;
    xcb_window_t tray = XCB_WINDOW_NONE;
    // Screen rectangles; empty when there is no panel, or no tray inside it.
    QRect panelRect;
    QRect trayRect;
    QSize screenSize;
};

class PanelFinder {
public:
    PanelFinder(xcb_connection_t* connection, const XcbQueries::Screen& screen);

    // What the server says now.
    PanelWindows Find() const;

    xcb_window_t Root() const { return root_; }
    xcb_atom_t ClientListAtom() const { return clientList_; }
    xcb_atom_t TraySelectionAtom() const { return traySelection_; }

private:
    PanelWindows findPanel() const;
    std::optional<PanelWindows> findPanelAmong(const std::vector<xcb_window_t>& windows, QSize screen) const;
    std::vector<xcb_window_t> unlistedChildren(const std::vector<xcb_window_t>& listed) const;
    QRect spanningRect(xcb_window_t window, xcb_window_t frame, QSize screen) const;
    QRect trayRect(const PanelWindows& found) const;
    QRect dockedIconsSpan(xcb_window_t panel) const;

    xcb_connection_t* connection_;
    xcb_window_t root_;
    xcb_atom_t clientList_;
    xcb_atom_t windowType_;
    xcb_atom_t dockType_;
    xcb_atom_t traySelection_;
};
