#pragma once
// A daemon for the remote benchmarks on a loopback port: after the client's probe it accepts one
// connection and writes a KEY_PLAY line to it at a steady pace from a thread of its own.

#include "LoopbackListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

// Writes `count` lines, one every `period`, to the connection that follows the client's probe.
class PacedDaemon {
public:
    using Clock = std::chrono::steady_clock;

    // When the last line was written, as Clock ticks since its epoch.
    static inline std::atomic<Clock::rep> LastSent{0};

    // Milliseconds since the last line was written.
    static double MsSinceLastSent() {
        return std::chrono::duration<double, std::milli>(Clock::now() - Clock::time_point(Clock::duration(LastSent.load())))
            .count();
    }

    // The connection stays open for `linger` after the last line, for its handling to finish.
    PacedDaemon(std::chrono::microseconds period, int count,
                std::chrono::milliseconds linger = std::chrono::milliseconds(100)) {
        listener_ = OpenLoopbackListener(SOCK_CLOEXEC, 4, port_);
        writer_ = std::thread([this, period, count, linger] { Run(period, count, linger); });
    }
    ~PacedDaemon() {
        writer_.join();
        close(listener_);
    }

    int32_t Port() const { return port_; }
    bool Done() const { return done_; }

private:
    void Run(std::chrono::microseconds period, int count, std::chrono::milliseconds linger) {
        close(accept(listener_, nullptr, nullptr));  // the probe
        const int client = accept(listener_, nullptr, nullptr);
        static constexpr char Line[] = "000000000000f40b 00 KEY_PLAY remote1\n";
        const auto start = Clock::now() + std::chrono::milliseconds(50);
        for (int i = 0; i < count; ++i) {
            std::this_thread::sleep_until(start + i * period);
            LastSent = Clock::now().time_since_epoch().count();
            send(client, Line, sizeof Line - 1, MSG_NOSIGNAL);
        }
        std::this_thread::sleep_for(linger);
        close(client);
        done_ = true;
    }

    int listener_ = -1;
    int32_t port_ = 0;
    std::atomic<bool> done_ = false;
    std::thread writer_;
};
