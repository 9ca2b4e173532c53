#pragma once
// Small typed questions to the X server about windows, most of them other programs' windows,
// over Qt's own xcb connection. A window can vanish between two questions: a vanished window
// reads as empty, and its X error is taken here so it never reaches Qt's event queue.

#include <QRect>
#include <QSize>

#include <xcb/xcb.h>

#include <optional>
#include <vector>

namespace XcbQueries {

// Qt's connection to the X server; nullptr when the program does not run on X11.
xcb_connection_t* QtConnection();

// The X screen Qt shows its windows on: its number (the one DISPLAY names), root and size.
struct Screen {
    int number = 0;
    xcb_window_t root = XCB_WINDOW_NONE;
    QSize size;
};
std::optional<Screen> QtScreen(xcb_connection_t* connection);

// The atom named `name`, made when the server does not know it yet; XCB_ATOM_NONE on failure.
xcb_atom_t Atom(xcb_connection_t* connection, const QByteArray& name);

// The 32-bit values of `property` (of `type`) on each of `windows`, asked all at once.
std::vector<std::vector<uint32_t>> Values32(xcb_connection_t* connection, const std::vector<xcb_window_t>& windows,
                                            xcb_atom_t property, xcb_atom_t type);

// Whether the window and all its ancestors are mapped.
bool IsViewable(xcb_connection_t* connection, xcb_window_t window);

// The window's rectangle in root coordinates (the screen's); empty when it is gone.
QRect ScreenRect(xcb_connection_t* connection, xcb_window_t window, xcb_window_t root);

// The window's ancestor that is a child of the root: its frame when a window manager reparented
// it, else the window itself; XCB_WINDOW_NONE when it is gone.
xcb_window_t TopLevel(xcb_connection_t* connection, xcb_window_t window);

// The window's children, bottom first; empty when it is gone.
std::vector<xcb_window_t> Children(xcb_connection_t* connection, xcb_window_t window);

// The owner of selection `selection`; XCB_WINDOW_NONE when there is none.
xcb_window_t SelectionOwner(xcb_connection_t* connection, xcb_atom_t selection);

// An event as the type its response type names.
template <typename Event>
const Event& EventAs(const xcb_generic_event_t* event) {
    return *reinterpret_cast<const Event*>(event);
}

// Adds `mask` to the events this connection takes from the window, keeping those it took
// already (Qt's own selection on the root, for one).
void AddEventMask(xcb_connection_t* connection, xcb_window_t window, uint32_t mask);

}  // namespace XcbQueries
