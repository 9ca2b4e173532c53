// The remote client library on loopback: the latency from a line written by a daemon thread to the
// callback running on the UI thread, and the UI thread's CPU cost of a flood of 1,000 lines per
// second for 10 s, with the longest pause of a 10 ms timer meanwhile (how responsive the window
// stays).
//
// Usage: ./bench_kestrum

#include "Kestrum.h"
#include "LoopbackListener.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<Clock::rep> lastSent{0};
std::vector<double> latenciesMs;

void OnButton(const char*, int32_t) {
    latenciesMs.push_back(std::chrono::duration<double, std::milli>(
                              Clock::now() - Clock::time_point(Clock::duration(lastSent.load())))
                              .count());
}

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A daemon on a loopback port that writes `count` lines, one every `period`, to the connection that
// follows the client's probe.
class PacedDaemon {
public:
    PacedDaemon(std::chrono::microseconds period, int count) {
        listener_ = OpenLoopbackListener(SOCK_CLOEXEC, 4, port_);
        writer_ = std::thread([this, period, count] { Run(period, count); });
    }
    ~PacedDaemon() {
        writer_.join();
        close(listener_);
    }

    int32_t Port() const { return port_; }
    bool Done() const { return done_; }

private:
    void Run(std::chrono::microseconds period, int count) {
        close(accept(listener_, nullptr, nullptr));  // the probe
        const int client = accept(listener_, nullptr, nullptr);
        static constexpr char Line[] = "000000000000f40b 00 KEY_PLAY remote1\n";
        const auto start = Clock::now() + std::chrono::milliseconds(50);
        for (int i = 0; i < count; ++i) {
            std::this_thread::sleep_until(start + i * period);
            lastSent = Clock::now().time_since_epoch().count();
            send(client, Line, sizeof Line - 1, MSG_NOSIGNAL);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the last line's callback
        close(client);
        done_ = true;
    }

    int listener_ = -1;
    int32_t port_ = 0;
    std::atomic<bool> done_ = false;
    std::thread writer_;
};

struct Phase {
    double seconds = 0, uiCpuSeconds = 0, longestTimerGapMs = 0;
};

// Connects to a paced daemon and runs the event loop until it has written everything.
Phase Run(std::chrono::microseconds period, int count) {
    QObject window;
    PacedDaemon daemon(period, count);
    const int32_t port = daemon.Port();
    if (ShowTcp(&window, &port, "127.0.0.1", &OnButton) != 1) {
        std::fprintf(stderr, "ShowTcp failed\n");
        std::exit(1);
    }
    Phase phase;
    QElapsedTimer sinceTick, wall;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        phase.longestTimerGapMs = std::max(phase.longestTimerGapMs, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
        if (daemon.Done())
            QCoreApplication::quit();
    });
    const double cpuBefore = ThreadCpuSeconds();
    wall.start();
    sinceTick.start();
    timer.start(10);
    QCoreApplication::exec();
    phase.seconds = wall.nsecsElapsed() / 1e9;
    phase.uiCpuSeconds = ThreadCpuSeconds() - cpuBefore;
    UnTcp();
    return phase;
}

double Percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(share * double(values.size())))];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);

    Run(std::chrono::milliseconds(20), 250);
    std::printf("latency, line written to callback, %zu lines 20 ms apart: median %.3f ms, "
                "95th percentile %.3f ms, max %.3f ms\n",
                latenciesMs.size(), Percentile(latenciesMs, 0.5), Percentile(latenciesMs, 0.95),
                *std::max_element(latenciesMs.begin(), latenciesMs.end()));

    latenciesMs.clear();
    const Phase flood = Run(std::chrono::milliseconds(1), 10000);
    std::printf("flood of 10000 lines at 1000 lines/s: %zu callbacks in %.2f s; UI thread CPU "
                "%.3f s = %.2f %% of one core; longest gap of a 10 ms timer %.2f ms; latency "
                "median %.3f ms, max %.3f ms\n",
                latenciesMs.size(), flood.seconds, flood.uiCpuSeconds,
                100 * flood.uiCpuSeconds / flood.seconds, flood.longestTimerGapMs,
                Percentile(latenciesMs, 0.5),
                *std::max_element(latenciesMs.begin(), latenciesMs.end()));
    return 0;
}
