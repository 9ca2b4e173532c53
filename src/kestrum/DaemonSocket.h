#pragma once
// The socket side of the client: resolving the daemon's address, the quick reachability probe, the
// real connection and one bounded read. Plain POSIX sockets, IPv4 only.

#include <netinet/in.h>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace Kestrum {

// The first IPv4 address of host with the port set; none when the name does not resolve to IPv4
// or the port is outside 1..65535.
std::optional<sockaddr_in> ResolveIPv4(const char* host, int32_t port);

// True when something accepts at address at once: a non-blocking connect followed by a writability
// test that waits zero time. Only a definite refusal or a pending connect that is not yet writable
// count as unreachable; other connect errors are left to the real connection to decide.
bool ProbeDaemon(const sockaddr_in& address);

// A blocking TCP connection to address; the socket, or -1.
int ConnectBlocking(const sockaddr_in& address);

// The outcome of one read from the connection.
struct Received {
    std::size_t size = 0;  // bytes stored in the buffer; 0 when nothing arrived in time
    bool closed = false;   // the daemon closed the connection or it failed
};

// Reads at most capacity bytes of what has arrived, waiting up to waitMs for the first byte; bytes
// beyond capacity stay queued for the next read.
Received ReceiveChunk(int socket, char* buffer, std::size_t capacity, int waitMs);

}  // namespace Kestrum
