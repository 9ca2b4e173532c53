#include "PanelFollower.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

using namespace XcbQueries;

namespace {

// The panel's substructure too: panels that dock tray icons straight into their own window move
// the icons there.
constexpr uint32_t PanelEvents =
    XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
constexpr uint32_t WindowEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
constexpr uint32_t FrameEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
constexpr uint8_t EventTypeBits = 0x7F;  // the top bit marks an event another client sent

}  // namespace

PanelFollower* PanelFollower::Create() {
    xcb_connection_t* connection = QtConnection();
    const std::optional<Screen> screen = connection ? QtScreen(connection) : std::nullopt;
    if (!screen)
        return nullptr;
    auto* follower = new PanelFollower(connection, *screen);
    follower->setParent(QCoreApplication::instance());
    return follower;
}

PanelFollower::PanelFollower(xcb_connection_t* connection, const Screen& screen)
    : connection_(connection), finder_(connection, screen), managerAtom_(Atom(connection, "MANAGER")) {
    tick_.setInterval(TickMs);
    soon_.setSingleShot(true);
    soon_.setInterval(0);
    const auto run = [this] {
        if (routine_)
            routine_();
    };
    connect(&tick_, &QTimer::timeout, this, &PanelFollower::tick);
    connect(&soon_, &QTimer::timeout, this, run);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

PanelFollower::~PanelFollower() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

PanelWindows PanelFollower::Find() {
    const PanelWindows found = finder_.Find();
    frame_ = found.frame;
    frameRect_ = frame_ == XCB_WINDOW_NONE ? QRect() : ScreenRect(connection_, frame_, finder_.Root());
    if (routine_)
        watch(found);
    return found;
}

void PanelFollower::tick() {
    const bool moved = frame_ == XCB_WINDOW_NONE || ScreenRect(connection_, frame_, finder_.Root()) != frameRect_;
    if (moved && routine_)
        routine_();
}

void PanelFollower::Follow(std::function<void()> routine) {
    routine_ = std::move(routine);
    tick_.start();
}

void PanelFollower::Stop() {
    routine_ = nullptr;
    tick_.stop();
    soon_.stop();
    watched_.clear();
}

void PanelFollower::RunSoon() {
    if (routine_)
        soon_.start();
}

bool PanelFollower::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (routine_ && eventType == "xcb_generic_event_t" &&
        concernsPanel(static_cast<const xcb_generic_event_t*>(message)))
        soon_.start();
    return false;
}

// Selects the events of windows newly found; a panel or tray that restarted comes with new ones.
void PanelFollower::watch(const PanelWindows& found) {
    const std::pair<xcb_window_t, uint32_t> wanted[] = {{finder_.Root(), WindowEvents},
                                                        {found.panel, PanelEvents},
                                                        {found.frame, FrameEvents},
                                                        {found.tray, WindowEvents}};
    std::vector<xcb_window_t> watching;
    for (const auto& [window, events] : wanted) {
        if (window == XCB_WINDOW_NONE)
            continue;
        if (!isWatched(window))
            AddEventMask(connection_, window, events);
        watching.push_back(window);
    }
    watched_ = std::move(watching);
}

bool PanelFollower::isWatched(xcb_window_t window) const {
    return std::find(watched_.begin(), watched_.end(), window) != watched_.end();
}

bool PanelFollower::concernsPanel(const xcb_generic_event_t* event) const {
    // A structure event names the window whose events were selected and the one it is about,
    // which differ when a parent reports on a child.
    const auto structure = [this](const auto& report) { return reportsStructure(report.event, report.window); };
    switch (event->response_type & EventTypeBits) {
    case XCB_CONFIGURE_NOTIFY:
        return structure(EventAs<xcb_configure_notify_event_t>(event));
    case XCB_MAP_NOTIFY:
        return structure(EventAs<xcb_map_notify_event_t>(event));
    case XCB_UNMAP_NOTIFY:
        return structure(EventAs<xcb_unmap_notify_event_t>(event));
    case XCB_DESTROY_NOTIFY:
        return structure(EventAs<xcb_destroy_notify_event_t>(event));
    case XCB_REPARENT_NOTIFY:
        return structure(EventAs<xcb_reparent_notify_event_t>(event));
    case XCB_PROPERTY_NOTIFY: {
        const auto& change = EventAs<xcb_property_notify_event_t>(event);
        return change.window == finder_.Root() ? change.atom == finder_.ClientListAtom() : isWatched(change.window);
    }
    case XCB_CLIENT_MESSAGE: {
        // A tray taking the selection announces itself to the root ("MANAGER", selection second).
        const auto& message = EventAs<xcb_client_message_event_t>(event);
        return message.window == finder_.Root() && message.type == managerAtom_ && message.format == 32 &&
               message.data.data32[1] == finder_.TraySelectionAtom();
    }
    default:
        return false;
    }
}

// The root tells of its own size; what it tells of other windows the client list covers.
bool PanelFollower::reportsStructure(xcb_window_t reportedOn, xcb_window_t window) const {
    return reportedOn == finder_.Root() ? window == reportedOn : isWatched(reportedOn);
}
