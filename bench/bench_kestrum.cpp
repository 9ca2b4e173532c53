// The remote client library on loopback: the latency from a line written by a daemon thread to the
// callback running on the UI thread, and the UI thread's CPU cost of a flood of 1,000 lines per
// second for 10 s, with the longest pause of a 10 ms timer meanwhile (how responsive the window
// stays), and the same for a daemon writing 1 MB junk lines without a break for 5 s.
//
// Usage: ./bench_kestrum

#include "JunkDaemon.h"
#include "Kestrum.h"
#include "PacedDaemon.h"
#include "RunMeasures.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

std::vector<double> latenciesMs;

void OnButton(const char*, int32_t) { latenciesMs.push_back(PacedDaemon::MsSinceLastSent()); }

// Connects to `daemon` and runs the event loop until it has written everything.
template <typename Daemon>
Phase Run(const Daemon& daemon) {
    QObject window;
    const int32_t port = daemon.Port();
    if (ShowTcp(&window, &port, "127.0.0.1", &OnButton) != 1) {
        std::fprintf(stderr, "ShowTcp failed\n");
        std::exit(1);
    }
    const Phase phase = RunEventLoopUntil([&] { return daemon.Done(); });
    UnTcp();
    return phase;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);

    Run(PacedDaemon(std::chrono::milliseconds(20), 250));
    std::printf("latency, line written to callback, %zu lines 20 ms apart: median %.3f ms, "
                "95th percentile %.3f ms, max %.3f ms\n",
                latenciesMs.size(), Percentile(latenciesMs, 0.5), Percentile(latenciesMs, 0.95),
                *std::max_element(latenciesMs.begin(), latenciesMs.end()));

    latenciesMs.clear();
    const Phase flood = Run(PacedDaemon(std::chrono::milliseconds(1), 10000));
    std::printf("flood of 10000 lines at 1000 lines/s: %zu callbacks in %.2f s; UI thread CPU "
                "%.3f s = %.2f %% of one core; longest gap of a 10 ms timer %.2f ms; latency "
                "median %.3f ms, max %.3f ms\n",
                latenciesMs.size(), flood.seconds, flood.uiCpuSeconds,
                100 * flood.uiCpuSeconds / flood.seconds, flood.longestTimerGapMs,
                Percentile(latenciesMs, 0.5),
                *std::max_element(latenciesMs.begin(), latenciesMs.end()));

    latenciesMs.clear();
    const JunkDaemon junkDaemon(std::chrono::seconds(5));
    const Phase junk = Run(junkDaemon);
    const long long junkBytes = junkDaemon.Sent();
    std::printf("junk: 1 MB lines without a break for %.2f s, %.0f MB taken in: %zu callbacks; UI thread "
                "CPU %.3f s = %.2f %% of one core; longest gap of a 10 ms timer %.2f ms\n",
                junk.seconds, junkBytes / 1e6, latenciesMs.size(), junk.uiCpuSeconds,
                100 * junk.uiCpuSeconds / junk.seconds, junk.longestTimerGapMs);
    return 0;
}
