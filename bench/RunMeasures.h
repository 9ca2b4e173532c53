#pragma once
// Measures the remote benchmarks share: the calling thread's CPU time, percentiles of samples,
// and a run of the event loop watched by a 10 ms timer (how responsive the window stays).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

// CPU time the calling thread has used, in seconds.
inline double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The sample below which `share` (0 to 1) of the samples lie; `values` must not be empty.
inline double Percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(share * double(values.size())))];
}

struct Phase {
    double seconds = 0, uiCpuSeconds = 0, longestTimerGapMs = 0;
};

// Runs the event loop until `finished` answers true (asked every 10 ms), measuring the wall time,
// the UI thread's CPU time and the longest gap between two ticks of the 10 ms timer.
inline Phase RunEventLoopUntil(const std::function<bool()>& finished) {
    Phase phase;
    QElapsedTimer sinceTick, wall;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        phase.longestTimerGapMs = std::max(phase.longestTimerGapMs, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
        if (finished())
            QCoreApplication::quit();
    });
    const double cpuBefore = ThreadCpuSeconds();
    wall.start();
    sinceTick.start();
    timer.start(10);
    QCoreApplication::exec();
    phase.seconds = wall.nsecsElapsed() / 1e9;
    phase.uiCpuSeconds = ThreadCpuSeconds() - cpuBefore;
    return phase;
}
