// The remote dispatch on loopback, with the client library loaded from a program folder's PlugIns
// as the player loads it: the latency from a daemon's line to the learned command running with
// "Interval" 5 (11 waits of 15 ms), and the UI thread's CPU cost of a flood of 1,000 lines per
// second of that learned button for 10 s, with the longest pause of a 10 ms timer meanwhile.
//
// Usage: ./bench_remote

#include "PacedDaemon.h"
#include "ProgramFolder.h"
#include "RemoteSettings.h"
#include "RunMeasures.h"
#include "mKestrum.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

std::vector<double> latenciesMs;

// The remote switched on for a daemon on `port`, KEY_PLAY learned into the play cell.
void WriteSettings(int32_t port) {
    RemoteSettings::Write(RemoteSettings::OnKey, "1");
    RemoteSettings::Write(RemoteSettings::PortKey, QString::number(port));
    RemoteSettings::Write(RemoteSettings::IntervalKey, "5");
    RemoteSettings::Write(RemoteSettings::CellKey(6), "KEY_PLAY");
}

// Connects the dispatch to a paced daemon and runs the event loop until it has written everything.
Phase Run(std::chrono::microseconds period, int count) {
    PacedDaemon daemon(period, count, std::chrono::milliseconds(400));
    WriteSettings(daemon.Port());
    mKestrum remote({nullptr, [](const QString&) { latenciesMs.push_back(PacedDaemon::MsSinceLastSent()); }});
    remote.ConnectRemote();
    return RunEventLoopUntil([&] {
        if (!daemon.Done())
            return false;
        remote.StopRemote();  // a press delay still running is abandoned
        return true;
    });
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    ProgramFolder::UseFolder(folder.path());
    QDir().mkpath(ProgramFolder::DataFolder());
    QDir().mkpath(ProgramFolder::PlugInsFolder());
    if (!QFile::copy(ZARNO_PROGRAM_DIR "/PlugIns/libKestrum.so", ProgramFolder::PlugInsFolder() + "/libKestrum.so")) {
        std::fprintf(stderr, "the built library %s/PlugIns/libKestrum.so is missing\n", ZARNO_PROGRAM_DIR);
        return 1;
    }

    Run(std::chrono::milliseconds(300), 30);
    if (latenciesMs.empty()) {
        std::fprintf(stderr, "no command ran\n");
        return 1;
    }
    std::printf("latency, daemon line to command, Interval 5, %zu presses 300 ms apart: median %.1f ms, "
                "95th percentile %.1f ms, max %.1f ms\n",
                latenciesMs.size(), Percentile(latenciesMs, 0.5), Percentile(latenciesMs, 0.95),
                *std::max_element(latenciesMs.begin(), latenciesMs.end()));

    latenciesMs.clear();
    const Phase flood = Run(std::chrono::milliseconds(1), 10000);
    std::printf("flood of 10000 lines of the learned button at 1000 lines/s: %zu commands in %.2f s; UI "
                "thread CPU %.3f s = %.2f %% of one core; longest gap of a 10 ms timer %.2f ms\n",
                latenciesMs.size(), flood.seconds, flood.uiCpuSeconds, 100 * flood.uiCpuSeconds / flood.seconds,
                flood.longestTimerGapMs);
    return 0;
}
