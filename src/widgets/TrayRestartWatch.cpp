/*
 * Picks the announcement of a new tray out of the native X events and turns it into a signal. The
 * constructor looks up both atoms before it installs the filter; without an X connection or screen
 * no filter is installed.
 */
#include "TrayRestartWatch.h"

#include "XcbQueries.h"

#include <QCoreApplication>

TrayRestartWatch::TrayRestartWatch(QObject* parent) : QObject(parent) {
    xcb_connection_t* connection = XcbQueries::QtConnection();
    const std::optional<XcbQueries::Screen> screen = connection ? XcbQueries::QtScreen(connection) : std::nullopt;
    if (!screen)
        return;
    managerAtom_ = XcbQueries::Atom(connection, "MANAGER");
    trayAtom_ = XcbQueries::Atom(connection, "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen->number));
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TrayRestartWatch::~TrayRestartWatch() {
    // The application object can be gone before this one at exit.
    if (managerAtom_ != 0 && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool TrayRestartWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client: 161 & 0x7F gives 33, a client message.
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    // The format is checked first because data32 only holds values in 32-bit messages.
    if (client->type == managerAtom_ && client->format == 32 && client->data.data32[1] == trayAtom_)
        emit TrayStarted();
    return false;
}
