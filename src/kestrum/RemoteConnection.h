#pragma once
// One open connection to the daemon, hooked to the caller's object: a socket notifier turns data
// arriving into one posted arrival event on that object, and an event filter on the object reads
// the chunk and calls the caller's function with the button name. Destroying it undoes all of it.
//
// Work per arrival is bounded: the notifier is switched off from posting the event until that
// event has read, so a daemon that floods the connection costs one read of what has arrived (at
// most 64 KiB) and at most one callback per pass of the event loop, and timers and input keep
// running. Of each read only the first usable line counts (DaemonLines.h); an arrival with
// nothing to read reports an empty name, and one that read junk only reports nothing. A read
// filled with junk is followed by a pause of 10 ms before the next, so a daemon writing junk
// without a break costs a few percent of a core.

#include "DaemonLines.h"
#include "Kestrum.h"

#include <QObject>
#include <QPointer>

#include <netinet/in.h>

#include <vector>

class QSocketNotifier;

namespace Kestrum {

class RemoteConnection : public QObject {
public:
    // Connects to address and hooks window; none when the window or callback is unusable or the
    // connection fails.
    static RemoteConnection* Open(QObject* window, const sockaddr_in& address,
                                  KestrumButtonCallback callback);
    ~RemoteConnection() override;

    // The hooked object, null once it has been destroyed.
    QObject* Window() const { return window_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RemoteConnection(QObject* window, int socket, KestrumButtonCallback callback);
    void PostArrival();
    void ReadAndReport();

    QPointer<QObject> window_;
    int socket_;
    KestrumButtonCallback callback_;
    QSocketNotifier* notifier_;
    std::vector<char> buffer_;  // one read's bytes
    DaemonLines lines_;
};

}  // namespace Kestrum
