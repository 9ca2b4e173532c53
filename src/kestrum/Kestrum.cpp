// The two exported functions and the library's one connection per process.

#include "Kestrum.h"

#include "DaemonSocket.h"
#include "RemoteConnection.h"

#include <unistd.h>

namespace {

// The open connection, null when closed. Deleted only by UnTcp: the player calls it before
// shutting down, while the event loop and the hooked window still exist.
Kestrum::RemoteConnection* TheConnection = nullptr;

// The terminal bell on standard error: the library has no widgets to ask for the system's beep.
void Beep() {
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, "\a", 1);
}

}  // namespace

extern "C" int32_t ShowTcp(QObject* window, const int32_t* port, const char* host,
                           KestrumButtonCallback callback) {
    const auto address = Kestrum::ResolveIPv4(host, port != nullptr ? *port : 0);
    if (!address || !Kestrum::ProbeDaemon(*address))
        return 0;
    if (TheConnection != nullptr && window != nullptr && TheConnection->Window() == window)
        return 2;
    UnTcp();  // one connection per process: one for another window is given up
    TheConnection = Kestrum::RemoteConnection::Open(window, *address, callback);
    if (TheConnection == nullptr) {
        Beep();
        return 0;
    }
    return 1;
}

extern "C" void UnTcp() {
    delete TheConnection;
    TheConnection = nullptr;
}
