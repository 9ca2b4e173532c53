#include "PanelFinder.h"

#include <algorithm>
#include <unordered_set>

using namespace XcbQueries;

PanelFinder::PanelFinder(xcb_connection_t* connection, const Screen& screen)
    : connection_(connection),
      root_(screen.root),
      clientList_(Atom(connection, "_NET_CLIENT_LIST")),
      windowType_(Atom(connection, "_NET_WM_WINDOW_TYPE")),
      dockType_(Atom(connection, "_NET_WM_WINDOW_TYPE_DOCK")),
      traySelection_(Atom(connection, "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen.number))) {}

PanelWindows PanelFinder::Find() const {
    PanelWindows found = findPanel();
    if (found.panel != XCB_WINDOW_NONE) {
        found.tray = SelectionOwner(connection_, traySelection_);
        found.trayRect = trayRect(found);
    }
    return found;
}

// The client list holds the windows a window manager reparented; docks that nothing reparents
// are the root's own children, which are asked only when the list holds no panel.
PanelWindows PanelFinder::findPanel() const {
    const QSize screen = ScreenRect(connection_, root_, root_).size();
    const std::vector<xcb_window_t> listed = Values32(connection_, {root_}, clientList_, XCB_ATOM_WINDOW).front();
    std::optional<PanelWindows> found = findPanelAmong(listed, screen);
    if (!found)
        found = findPanelAmong(unlistedChildren(listed), screen);
    return found.value_or(PanelWindows{XCB_WINDOW_NONE, XCB_WINDOW_NONE, XCB_WINDOW_NONE, QRect(), QRect(), screen});
}

std::optional<PanelWindows> PanelFinder::findPanelAmong(const std::vector<xcb_window_t>& windows, QSize screen) const {
    const std::vector<std::vector<uint32_t>> types = Values32(connection_, windows, windowType_, XCB_ATOM_ATOM);
    for (size_t index = 0; index < windows.size(); ++index) {
        const bool dock = std::find(types[index].begin(), types[index].end(), dockType_) != types[index].end();
        if (!dock || !IsViewable(connection_, windows[index]))
            continue;
        const xcb_window_t frame = TopLevel(connection_, windows[index]);
        const QRect rect = spanningRect(windows[index], frame, screen);
        if (!rect.isEmpty())
            return PanelWindows{windows[index], frame, XCB_WINDOW_NONE, rect, QRect(), screen};
    }
    return std::nullopt;
}

std::vector<xcb_window_t> PanelFinder::unlistedChildren(const std::vector<xcb_window_t>& listed) const {
    const std::unordered_set<xcb_window_t> inList(listed.begin(), listed.end());
    std::vector<xcb_window_t> children = Children(connection_, root_);
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [&inList](xcb_window_t child) { return inList.count(child) != 0; }),
                   children.end());
    return children;
}

// A window manager may give the panel a frame of its own size or a larger one: whichever of the
// two spans the screen is the panel's rectangle.
QRect PanelFinder::spanningRect(xcb_window_t window, xcb_window_t frame, QSize screen) const {
    for (const xcb_window_t candidate : {window, frame}) {
        const QRect rect = ScreenRect(connection_, candidate, root_);
        if (!rect.isEmpty() && (rect.width() == screen.width() || rect.height() == screen.height()))
            return rect;
    }
    return QRect();
}

// A tray that shows its icons in a window of its own owns the selection with that window. Some
// panels (tint2 among them) own it with a hidden window and dock the icons straight into the
// panel; the tray is then where those icons are.
QRect PanelFinder::trayRect(const PanelWindows& found) const {
    if (found.tray == XCB_WINDOW_NONE)
        return QRect();
    const bool ownWindow = found.tray != found.panel && IsViewable(connection_, found.tray);
    const QRect rect = ownWindow ? ScreenRect(connection_, found.tray, root_) : dockedIconsSpan(found.panel);
    return rect.intersected(found.panelRect);
}

QRect PanelFinder::dockedIconsSpan(xcb_window_t panel) const {
    QRect span;
    for (const xcb_window_t child : Children(connection_, panel))
        if (IsViewable(connection_, child))
            span |= ScreenRect(connection_, child, root_);
    return span;
}
