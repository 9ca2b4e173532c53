#pragma once
// A listening TCP socket on a free port of the IPv4 loopback address, for servers that tests and
// benchmarks run themselves.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>

// Returns the listening descriptor (-1 on failure) and stores its port in `port`. `flags` are
// added to the socket type (SOCK_NONBLOCK, SOCK_CLOEXEC).
inline int OpenLoopbackListener(int flags, int backlog, int32_t& port) {
    const int listener = socket(AF_INET, SOCK_STREAM | flags, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    bind(listener, reinterpret_cast<sockaddr*>(&address), size);
    listen(listener, backlog);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    port = ntohs(address.sin_port);
    return listener;
}
