#include "RemoteConnection.h"

#include "ButtonName.h"
#include "DaemonSocket.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <unistd.h>

#include <string>

namespace Kestrum {

namespace {

constexpr std::size_t ReadLimit = 64 * 1024;  // bytes read per arrival
constexpr int ReceiveWaitMs = 10;             // an arrival event with nothing to read reports ""
constexpr int JunkPauseMs = 10;               // rest after a full read of junk

}  // namespace

RemoteConnection* RemoteConnection::Open(QObject* window, const sockaddr_in& address,
                                         KestrumButtonCallback callback) {
    if (window == nullptr || callback == nullptr || QCoreApplication::instance() == nullptr ||
        window->thread() != QThread::currentThread())
        return nullptr;
    const int socket = ConnectBlocking(address);
    return socket < 0 ? nullptr : new RemoteConnection(window, socket, callback);
}

RemoteConnection::RemoteConnection(QObject* window, int socket, KestrumButtonCallback callback)
    : window_(window), socket_(socket), callback_(callback),
      notifier_(new QSocketNotifier(socket, QSocketNotifier::Read, this)), buffer_(ReadLimit) {
    connect(notifier_, &QSocketNotifier::activated, this, &RemoteConnection::PostArrival);
    window->installEventFilter(this);
}

RemoteConnection::~RemoteConnection() {
    if (window_)
        window_->removeEventFilter(this);
    delete notifier_;  // before the socket is closed, so the dispatcher never sees a dead socket
    close(socket_);
}

void RemoteConnection::PostArrival() {
    notifier_->setEnabled(false);
    if (window_)
        QCoreApplication::postEvent(window_, new QEvent(QEvent::Type(KestrumArrivalEvent)));
}

bool RemoteConnection::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == KestrumArrivalEvent)
        ReadAndReport();
    return false;  // the event goes on to the window's own handling
}

// Runs the callback last and touches no member after it: the callback may run the event loop,
// and an UnTcp there deletes this object.
void RemoteConnection::ReadAndReport() {
    const Received received = ReceiveChunk(socket_, buffer_.data(), buffer_.size(), ReceiveWaitMs);
    if (received.closed)
        return;  // the daemon went away: stay silent until UnTcp, as no close is reported
    std::optional<std::string_view> line;
    if (received.size > 0) {
        line = lines_.FirstLine(std::string_view(buffer_.data(), received.size));
        if (!line) {
            // Junk only: nothing to report. A daemon that fills every read with it is read at a
            // bounded pace, so it cannot keep a core busy; the kernel holds back the rest.
            if (received.size == buffer_.size())
                QTimer::singleShot(JunkPauseMs, this, [this] { notifier_->setEnabled(true); });
            else
                notifier_->setEnabled(true);
            return;
        }
    }
    notifier_->setEnabled(true);
    const std::string name(ButtonName(line.value_or(std::string_view())));
    const KestrumButtonCallback callback = callback_;
    callback(name.c_str(), static_cast<int32_t>(name.size()));
}

}  // namespace Kestrum
