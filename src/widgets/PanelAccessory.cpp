#include "PanelAccessory.h"

#include "XcbQueries.h"

#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>

using namespace XcbQueries;

namespace {

// No Qt::WindowDoesNotAcceptFocus: the accessory takes clicks and the keyboard like any window.
constexpr Qt::WindowFlags AccessoryFlags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
constexpr uint32_t AllDesktops = 0xFFFFFFFF;
constexpr uint32_t AddState = 1;         // _NET_WM_STATE_ADD
constexpr uint32_t FromApplication = 1;  // the source indication of a normal program
const std::array<QByteArray, 4> StateNames{"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER",
                                           "_NET_WM_STATE_STICKY", "_NET_WM_STATE_ABOVE"};

struct Atoms {
    xcb_atom_t state;
    xcb_atom_t desktop;
    xcb_atom_t type;
    xcb_atom_t dock;
    std::array<xcb_atom_t, 4> states;
};

Atoms Intern(xcb_connection_t* connection) {
    Atoms atoms{Atom(connection, "_NET_WM_STATE"), Atom(connection, "_NET_WM_DESKTOP"),
                Atom(connection, "_NET_WM_WINDOW_TYPE"), Atom(connection, "_NET_WM_WINDOW_TYPE_DOCK"), {}};
    std::transform(StateNames.begin(), StateNames.end(), atoms.states.begin(),
                   [connection](const QByteArray& name) { return Atom(connection, name); });
    return atoms;
}

// The window manager reads a window's type and states from its properties when it maps the
// window. Qt merges its own states into the property when it shows the window, keeping these; it
// writes the type only when the window is made or its flags change.
void SetOnHidden(xcb_connection_t* connection, xcb_window_t window, const Atoms& atoms) {
    std::vector<uint32_t> states = Values32(connection, {window}, atoms.state, XCB_ATOM_ATOM).front();
    for (const xcb_atom_t state : atoms.states)
        if (std::find(states.begin(), states.end(), state) == states.end())
            states.push_back(state);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atoms.state, XCB_ATOM_ATOM, 32,
                        uint32_t(states.size()), states.data());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atoms.desktop, XCB_ATOM_CARDINAL, 32, 1,
                        &AllDesktops);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atoms.type, XCB_ATOM_ATOM, 32, 1, &atoms.dock);
}

void SendToRoot(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, xcb_atom_t type,
                const std::array<uint32_t, 5>& data) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    std::copy(data.begin(), data.end(), message.data.data32);
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

// A shown window's states belong to the window manager: it is asked, two states a message.
void RequestOnShown(xcb_connection_t* connection, xcb_window_t window, const Atoms& atoms) {
    const std::optional<Screen> screen = QtScreen(connection);
    if (!screen)
        return;
    for (size_t index = 0; index < atoms.states.size(); index += 2)
        SendToRoot(connection, screen->root, window, atoms.state,
                   {AddState, atoms.states[index], atoms.states[index + 1], FromApplication, 0});
    SendToRoot(connection, screen->root, window, atoms.desktop, {AllDesktops, FromApplication, 0, 0, 0});
    xcb_flush(connection);
}

// Gives the window the accessory's flags and an X window made with them. Qt makes a new X window
// when it shows one whose stay-on-top flag changed since it was made, leaving behind what was
// set on the old one; such a window is made anew here instead, before anything is set on it.
void TakeFlags(QWidget& window) {
    const bool made = window.windowHandle() && window.windowHandle()->handle();
    if (window.windowFlags() != AccessoryFlags) {
        window.setWindowFlags(AccessoryFlags);
        if (made)
            window.windowHandle()->destroy();
    }
    window.winId();  // makes the X window when there is none
}

}  // namespace

namespace PanelAccessory {

// A shown window is hidden while its type and states are set, as a window manager takes a type
// only when it maps a window. It may drop the states while it lets the hidden window go, so they
// are asked again once the window shows.
void Make(QWidget& window) {
    xcb_connection_t* connection = QtConnection();
    if (!connection)
        return;
    const bool shown = window.isVisible();
    if (shown)
        window.hide();
    TakeFlags(window);
    const Atoms atoms = Intern(connection);
    const auto id = xcb_window_t(window.windowHandle()->winId());
    SetOnHidden(connection, id, atoms);
    if (!shown)
        return;
    window.show();
    RequestOnShown(connection, id, atoms);
}

}  // namespace PanelAccessory
