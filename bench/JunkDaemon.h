#pragma once
// A daemon for the remote benchmarks on a loopback port that writes junk without a break: lines
// of 1 MB with no blank in them, from a thread of its own, for a given time after the client's
// probe.

#include "LoopbackListener.h"

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

class JunkDaemon {
public:
    explicit JunkDaemon(std::chrono::milliseconds duration) {
        listener_ = OpenLoopbackListener(SOCK_CLOEXEC, 4, port_);
        writer_ = std::thread([this, duration] { Run(duration); });
    }
    ~JunkDaemon() {
        writer_.join();
        close(listener_);
    }

    int32_t Port() const { return port_; }
    bool Done() const { return done_; }
    // Bytes written so far.
    long long Sent() const { return sent_; }

private:
    void Run(std::chrono::milliseconds duration) {
        close(accept(listener_, nullptr, nullptr));  // the probe
        const int client = accept(listener_, nullptr, nullptr);
        const std::string line = std::string(1 << 20, 'j') + '\n';
        const auto end = std::chrono::steady_clock::now() + duration;
        while (std::chrono::steady_clock::now() < end) {
            const ssize_t written = send(client, line.data(), line.size(), MSG_NOSIGNAL);
            if (written <= 0)
                break;
            sent_ += written;
        }
        close(client);
        done_ = true;
    }

    int listener_ = -1;
    int32_t port_ = 0;
    std::atomic<bool> done_{false};
    std::atomic<long long> sent_{0};
    std::thread writer_;
};
