/*
 * Wraps the socket calls so that callers get an optional, a bool, a descriptor or a Received
 * instead of errno. An address from ResolveIPv4 goes to ProbeDaemon, which discards its socket,
 * and to ConnectBlocking, whose descriptor the caller owns, must close and passes to ReceiveChunk.
 */
#include "DaemonSocket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Kestrum {

std::optional<sockaddr_in> ResolveIPv4(const char* host, int32_t port) {
    // Checked before the cast to 16 bits below, which would turn 65536 into 0.
    if (host == nullptr || port < 1 || port > 65535)
        return std::nullopt;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr)
        return std::nullopt;
    sockaddr_in address{};
    // The AF_INET hint makes each result a sockaddr_in; it is copied out before the list is freed.
    std::memcpy(&address, found->ai_addr, sizeof address);
    freeaddrinfo(found);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

namespace {

// Writable means connected, as a refused connect is reported as an error, not as writable; a
// failed test lets the real connection decide.
bool ConnectedNow(int socket) {
    pollfd wanted{socket, POLLOUT, 0};
    const int ready = poll(&wanted, 1, 0);
    if (ready < 0)
        return true;
    int error = 0;
    socklen_t size = sizeof error;
    // Fetches the outcome of the pending connect, since a failed one can show up as writable as
    // well.
    getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size);
    return ready > 0 && (wanted.revents & POLLOUT) != 0 && error == 0;
}

int Connect(int socket, const sockaddr_in& address) {
    return connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

}  // namespace

bool ProbeDaemon(const sockaddr_in& address) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    bool reachable = true;
    if (Connect(socket, address) != 0) {
        // A loopback refusal can be reported at once: nobody listens, which stays silent.
        if (errno == ECONNREFUSED)
            reachable = false;
        else if (errno == EINPROGRESS)
            reachable = ConnectedNow(socket);
    }
    close(socket);
    return reachable;
}

int ConnectBlocking(const sockaddr_in& address) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return -1;
    if (Connect(socket, address) != 0) {
        close(socket);
        return -1;
    }
    return socket;
}

Received ReceiveChunk(int socket, char* buffer, std::size_t capacity, int waitMs) {
    pollfd wanted{socket, POLLIN, 0};
    // A timeout and a failed poll both come back as "nothing arrived", not as closed.
    if (poll(&wanted, 1, waitMs) <= 0)
        return {};
    // The socket is blocking, so MSG_DONTWAIT keeps a false readiness report from waiting beyond
    // waitMs. The capacity must be above 0, as a count of 0 is taken for a close.
    const ssize_t count = recv(socket, buffer, capacity, MSG_DONTWAIT);
    if (count > 0)
        return {static_cast<std::size_t>(count), false};
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return {};
    // Reached with 0, the peer's orderly close, or with an error that is not merely temporary.
    return {0, true};
}

}  // namespace Kestrum
