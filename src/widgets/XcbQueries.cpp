/*
 * Wraps xcb requests so that callers get plain values and never a reply to free. Each question
 * sends its request, and Take collects the reply and discards the error; a missing reply becomes
 * an empty value. Where several requests are needed and do not depend on each other, they are sent
 * before the first reply is awaited. Most functions here therefore block for at least one round
 * trip to the server.
 */
#include "XcbQueries.h"

#include <QGuiApplication>

#include <cstdlib>
#include <memory>

namespace XcbQueries {
namespace {

// xcb allocates replies with malloc, so the default delete of unique_ptr would not match.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// Takes a reply, dropping the X error of a request on a vanished window.
template <typename T, typename Cookie, typename Fetch>
Reply<T> Take(xcb_connection_t* connection, Cookie cookie, Fetch fetch) {
    // The requests passed in are the checked kind, whose error comes back through this pointer; it
    // stays null on success, and freeing null does nothing.
    xcb_generic_error_t* error = nullptr;
    Reply<T> reply(fetch(connection, cookie, &error));
    std::free(error);
    return reply;
}

Reply<xcb_query_tree_reply_t> Tree(xcb_connection_t* connection, xcb_window_t window) {
    return Take<xcb_query_tree_reply_t>(connection, xcb_query_tree(connection, window), xcb_query_tree_reply);
}

}  // namespace

xcb_connection_t* QtConnection() {
    // Before the application object exists there is no connection either.
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Qt connects to the display DISPLAY names, as xcb_parse_display reads it.
std::optional<Screen> QtScreen(xcb_connection_t* connection) {
    int display = 0;
    int number = 0;
    char* host = nullptr;
    // Returns 0 on failure. A DISPLAY of ":0.1" gives display 0 and screen number 1; the host
    // string is allocated by xcb and freed here.
    if (!xcb_parse_display(nullptr, &host, &display, &number))
        return std::nullopt;
    std::free(host);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // The setup lists the screens in number order without storing the number, so they are counted;
    // a number past the end gives no screen.
    for (int index = 0; screens.rem > 0; ++index, xcb_screen_next(&screens))
        if (index == number)
            return Screen{number, screens.data->root,
                          QSize(screens.data->width_in_pixels, screens.data->height_in_pixels)};
    return std::nullopt;
}

xcb_atom_t Atom(xcb_connection_t* connection, const QByteArray& name) {
    const auto reply = Take<xcb_intern_atom_reply_t>(
        connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()), xcb_intern_atom_reply);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::vector<std::vector<uint32_t>> Values32(xcb_connection_t* connection, const std::vector<xcb_window_t>& windows,
                                            xcb_atom_t property, xcb_atom_t type) {
    // Counted in 32-bit units, so at most 4096 bytes are read per window and a longer property is
    // cut.
    constexpr uint32_t MostValues = 1024;
    std::vector<xcb_get_property_cookie_t> cookies;
    cookies.reserve(windows.size());
    // All requests go out before any reply is read, so many windows cost about one wait instead of
    // one each.
    for (const xcb_window_t window : windows)
        cookies.push_back(xcb_get_property(connection, 0, window, property, type, 0, MostValues));
    // Entry i belongs to windows[i]; a window that fails below keeps an empty entry, so the
    // positions still match.
    std::vector<std::vector<uint32_t>> values(windows.size());
    for (size_t index = 0; index < cookies.size(); ++index) {
        const auto reply = Take<xcb_get_property_reply_t>(connection, cookies[index], xcb_get_property_reply);
        // An absent property still gets a reply, with format 0. The type must match exactly, so
        // asking for any type would yield nothing.
        if (!reply || reply->format != 32 || reply->type != type)
            continue;
        const auto* first = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
        // The length is in bytes: 12 bytes make 3 values.
        values[index].assign(first, first + xcb_get_property_value_length(reply.get()) / 4);
    }
    return values;
}

bool IsViewable(xcb_connection_t* connection, xcb_window_t window) {
    const auto reply = Take<xcb_get_window_attributes_reply_t>(
        connection, xcb_get_window_attributes(connection, window), xcb_get_window_attributes_reply);
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

QRect ScreenRect(xcb_connection_t* connection, xcb_window_t window, xcb_window_t root) {
    const auto geometryCookie = xcb_get_geometry(connection, window);
    // The geometry's own x and y are relative to the parent, which may be a window manager's
    // frame, so the origin is translated to the root instead.
    const auto originCookie = xcb_translate_coordinates(connection, window, root, 0, 0);
    const auto geometry = Take<xcb_get_geometry_reply_t>(connection, geometryCookie, xcb_get_geometry_reply);
    const auto origin =
        Take<xcb_translate_coordinates_reply_t>(connection, originCookie, xcb_translate_coordinates_reply);
    // The window can vanish between the two requests, so both replies are needed.
    if (!geometry || !origin)
        return QRect();
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

xcb_window_t TopLevel(xcb_connection_t* connection, xcb_window_t window) {
    // Climbs one parent per round trip. For client 30 inside frame 20 under root 10, the first
    // pass moves to 20 and the second returns 20. The root itself has no parent and is returned as
    // it is.
    for (;;) {
        const auto tree = Tree(connection, window);
        if (!tree)
            return XCB_WINDOW_NONE;
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            return window;
        window = tree->parent;
    }
}

std::vector<xcb_window_t> Children(xcb_connection_t* connection, xcb_window_t window) {
    const auto tree = Tree(connection, window);
    if (!tree)
        return {};
    // Points into the reply, which is freed on return, hence the copy.
    const xcb_window_t* first = xcb_query_tree_children(tree.get());
    return std::vector<xcb_window_t>(first, first + xcb_query_tree_children_length(tree.get()));
}

xcb_window_t SelectionOwner(xcb_connection_t* connection, xcb_atom_t selection) {
    const auto reply = Take<xcb_get_selection_owner_reply_t>(
        connection, xcb_get_selection_owner(connection, selection), xcb_get_selection_owner_reply);
    return reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
}

// An event mask belongs to each connection that sets it, so setting ours replaces Qt's: the
// mask the connection holds now is read and widened.
void AddEventMask(xcb_connection_t* connection, xcb_window_t window, uint32_t mask) {
    const auto attributes = Take<xcb_get_window_attributes_reply_t>(
        connection, xcb_get_window_attributes(connection, window), xcb_get_window_attributes_reply);
    // Skips the write when every wanted bit is already set.
    if (!attributes || (attributes->your_event_mask & mask) == mask)
        return;
    // For example, 0x400000 held and 0x20000 wanted gives 0x420000.
    const uint32_t widened = attributes->your_event_mask | mask;
    // The checked form waits for the server's answer, so an error for a vanished window is freed
    // here and not queued as an event.
    std::free(xcb_request_check(connection,
                                xcb_change_window_attributes_checked(connection, window, XCB_CW_EVENT_MASK, &widened)));
}

}  // namespace XcbQueries
