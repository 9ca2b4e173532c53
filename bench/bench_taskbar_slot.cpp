// The panel slot's reaction: another program's icon grows the tray of a real tint2 panel on a
// private X desktop, and the embedded window has to move to the tray's new edge. A second X
// connection, in a thread of its own, watches the icons docked in the panel and the window's
// frame, and times each growth from the server's events: from the moment the tray's edge took its
// new place to the moment the window's frame reached the slot before it. Reports the median,
// fastest and slowest of 20 growths. Run ./bench_taskbar_slot (Xvfb, openbox and tint2 needed).

#include "DesktopSession.h"
#include "PanelFinder.h"
#include "TrayIconsProgram.h"
#include "XcbQueries.h"
#include "modTaskBarForm.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QWidget>

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

constexpr int Growths = 20;
constexpr int Width = 111;
constexpr int Height = 26;
constexpr int GrowthTimeoutMs = 5000;
// No change of the tray for this long ends a growth.
constexpr auto Quiet = std::chrono::milliseconds(300);

// A value the server reported, and when the watcher got it.
struct Sample {
    Clock::time_point at;
    int value;
};

// Follows, from the server's events, the screen x of the tray's left edge (the leftmost icon
// docked in the panel, or the panel's end) and the screen x of the window's frame.
class ServerWatch {
public:
    explicit ServerWatch(xcb_window_t window) : connection_(xcb_connect(nullptr, nullptr)) {
        const XcbQueries::Screen screen = *XcbQueries::QtScreen(connection_);
        const PanelWindows found = PanelFinder(connection_, screen).Find();
        panel_ = found.panel;
        panelRect_ = found.panelRect;
        frame_ = XcbQueries::TopLevel(connection_, window);
        XcbQueries::AddEventMask(connection_, panel_, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
        XcbQueries::AddEventMask(connection_, frame_, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        lastEdge_ = trayEdge();
        trayEdges_.push_back({Clock::now(), lastEdge_});
        thread_ = std::thread([this] { run(); });
    }
    ~ServerWatch() {
        stop_ = true;
        thread_.join();
        xcb_disconnect(connection_);
    }

    std::vector<Sample> TrayEdges() const {
        const std::lock_guard lock(mutex_);
        return trayEdges_;
    }
    std::vector<Sample> WindowXs() const {
        const std::lock_guard lock(mutex_);
        return windowXs_;
    }

private:
    struct Icon {
        int x = 0;
        bool mapped = false;
    };

    void run() {
        pollfd entry{xcb_get_file_descriptor(connection_), POLLIN, 0};
        while (!stop_) {
            poll(&entry, 1, 50);
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                take(event);
                std::free(event);
            }
        }
    }

    void take(const xcb_generic_event_t* event) {
        using XcbQueries::EventAs;
        switch (event->response_type & 0x7F) {
        case XCB_CREATE_NOTIFY:
            if (const auto& created = EventAs<xcb_create_notify_event_t>(event); created.parent == panel_)
                icons_[created.window] = Icon{created.x, false};
            break;
        case XCB_CONFIGURE_NOTIFY:
            if (const auto& configured = EventAs<xcb_configure_notify_event_t>(event); configured.event == frame_)
                record(windowXs_, configured.x);
            else if (configured.event == panel_)
                icons_[configured.window].x = configured.x;
            break;
        case XCB_MAP_NOTIFY:
            if (const auto& mapped = EventAs<xcb_map_notify_event_t>(event); mapped.event == panel_)
                icons_[mapped.window].mapped = true;
            break;
        case XCB_UNMAP_NOTIFY:
            if (const auto& unmapped = EventAs<xcb_unmap_notify_event_t>(event); unmapped.event == panel_)
                icons_[unmapped.window].mapped = false;
            break;
        case XCB_DESTROY_NOTIFY:
            if (const auto& destroyed = EventAs<xcb_destroy_notify_event_t>(event); destroyed.event == panel_)
                icons_.erase(destroyed.window);
            break;
        default:
            return;
        }
        if (const int edge = trayEdge(); edge != lastEdge_) {
            lastEdge_ = edge;
            record(trayEdges_, edge);
        }
    }

    int trayEdge() const {
        int edge = panelRect_.right() + 1;
        for (const auto& [window, icon] : icons_)
            if (icon.mapped)
                edge = std::min(edge, panelRect_.left() + icon.x);
        return edge;
    }

    void record(std::vector<Sample>& samples, int value) {
        const std::lock_guard lock(mutex_);
        samples.push_back({Clock::now(), value});
    }

    xcb_connection_t* connection_;
    xcb_window_t panel_ = XCB_WINDOW_NONE;
    xcb_window_t frame_ = XCB_WINDOW_NONE;
    QRect panelRect_;
    std::map<xcb_window_t, Icon> icons_;
    int lastEdge_ = 0;
    mutable std::mutex mutex_;
    std::vector<Sample> trayEdges_;
    std::vector<Sample> windowXs_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Lets the program run until the tray has grown and kept still for a while; then the time from
// the tray's last change to the window's frame reaching the slot before it, in milliseconds.
std::optional<double> AwaitGrowth(const ServerWatch& watch, size_t changesBefore) {
    const QDeadlineTimer deadline(GrowthTimeoutMs);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const std::vector<Sample> edges = watch.TrayEdges();
        if (edges.size() == changesBefore || Clock::now() - edges.back().at < Quiet)
            continue;
        for (const Sample& move : watch.WindowXs())
            if (move.at >= edges.back().at && move.value == edges.back().value - Width)
                return std::chrono::duration<double, std::milli>(move.at - edges.back().at).count();
    }
    return std::nullopt;
}

// The watch follows the window's frame, which the window manager makes when it maps the window.
bool AwaitFrame(const QWidget& window) {
    const auto id = xcb_window_t(window.winId());
    const QDeadlineTimer deadline(GrowthTimeoutMs);
    while (XcbQueries::TopLevel(XcbQueries::QtConnection(), id) == id) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

QString MissingTool() {
    const QString tool = DesktopSession::MissingTool();
    return tool.isEmpty() && QStandardPaths::findExecutable(QStringLiteral("tint2")).isEmpty() ? QStringLiteral("tint2")
                                                                                                : tool;
}

}  // namespace

int main(int argc, char** argv) {
    if (const QString tool = MissingTool(); !tool.isEmpty()) {
        std::fprintf(stderr, "%s is not installed\n", qPrintable(tool));
        return 1;
    }
    DesktopSession desktop;
    QString error;
    if (!desktop.Start(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    desktop.DirectThisProcessHere();
    QApplication application(argc, argv);
    if (!desktop.StartPanel(QStringLiteral(ZARNO_TINT2RC), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QWidget window;
    modTaskBarForm::EmbedInTaskbar(&window, Width, Height, false);
    window.show();
    if (!AwaitFrame(window)) {
        std::fprintf(stderr, "openbox did not frame the window\n");
        return 1;
    }
    const ServerWatch watch(xcb_window_t(window.winId()));
    TrayIconsProgram icons(desktop);

    std::vector<double> delays;
    for (int growth = 0; growth < Growths; ++growth) {
        const size_t changesBefore = watch.TrayEdges().size();
        const std::optional<double> delay = icons.AddIcon() ? AwaitGrowth(watch, changesBefore) : std::nullopt;
        if (!delay) {
            std::fprintf(stderr, "growth %d: the window did not reach the tray's new edge\n", growth + 1);
            return 1;
        }
        delays.push_back(*delay);
    }
    std::sort(delays.begin(), delays.end());
    const double median = (delays[(Growths - 1) / 2] + delays[Growths / 2]) / 2;
    std::printf("tray growth to window move over %d growths: median %.2f ms, fastest %.2f ms, slowest %.2f ms\n",
                Growths, median, delays.front(), delays.back());
    return 0;
}
