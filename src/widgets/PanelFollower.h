#pragma once
// Follows the desktop's panel on X11 for a window kept in it: runs a routine on a 70 ms tick and,
// at once, on the X events telling that the panel or its tray moved, changed or went away (the
// structure and property changes of the panel, its frame and the tray, a change of the root's
// size or client list, a new tray announcing itself). The events come over Qt's own connection,
// on which the follower selects them on those windows.
//
// The events carry every change of the panel, its band and its tray, so the tick is the fallback
// for a change whose event did not come: it asks the server only for the panel's own rectangle
// and runs the routine when that moved, which keeps a window in the panel nearly free.

#include "PanelFinder.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

class PanelFollower : public QObject, public QAbstractNativeEventFilter {
public:
    // The tick's period, in milliseconds.
    static constexpr int TickMs = 70;

    // A follower on Qt's X connection, owned by the application; nullptr off X11.
    static PanelFollower* Create();
    ~PanelFollower() override;

    // The panel as the server has it now. While following, the windows found are watched.
    PanelWindows Find();

    // Runs `routine` on every tick and soon after every event about the panel, until Stop.
    void Follow(std::function<void()> routine);
    void Stop();
    // Runs the routine once from the event loop, as an event about the panel does.
    void RunSoon();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    PanelFollower(xcb_connection_t* connection, const XcbQueries::Screen& screen);
    void watch(const PanelWindows& found);
    bool isWatched(xcb_window_t window) const;
    bool concernsPanel(const xcb_generic_event_t* event) const;
    bool reportsStructure(xcb_window_t reportedOn, xcb_window_t window) const;
    void tick();

    xcb_connection_t* connection_;
    PanelFinder finder_;
    xcb_atom_t managerAtom_;
    std::vector<xcb_window_t> watched_;
    // The panel's top-level window and its screen rectangle at the last Find.
    xcb_window_t frame_ = XCB_WINDOW_NONE;
    QRect frameRect_;
    std::function<void()> routine_;
    QTimer tick_;
    // Folds a burst of events (an icon docking makes several) into one run.
    QTimer soon_;
};
