// The playback controller's work on the user-interface thread: one progress step and one
// keyboard poll on a started main window with a track playing, and the CPU share of the whole
// process while a track plays with the window shown and with the mini-player open instead.
// Run SDL_AUDIODRIVER=dummy ./bench_playback (the mini-player's figure on an X desktop with a panel).

#include "Fixtures.h"
#include "KeyCommands.h"
#include "PlaybackController.h"
#include "StartedWindow.h"
#include "TempProgramFolder.h"
#include "TrayAndMiniPlayer.h"
#include "frmMainCentr.h"
#include "ucHyperListNG.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <sys/resource.h>

#include <memory>

namespace {

// A shown main window playing a 60 s tone in its own program folder, for as long as it lives.
class PlayingWindow {
public:
    PlayingWindow() {
        Fixtures::ToneSpec spec;
        spec.seconds = 60;
        const QString tone = audio_.path() + "/tone.wav";
        if (!Fixtures::EncodeTone(tone, spec) || !(window_ = StartMainWindow()))
            return;
        window_->activateWindow();  // the keyboard poll only reads the keys of the window in front
        for (int wait = 0; wait < 100 && !window_->isActiveWindow(); ++wait) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        window_->ucHyperListNG1->ItemAdd(0, QString(), QStringLiteral("tone"), 0, 0);
        window_->ucHyperListNG1->SubItemsAdd(0, 3, tone);
        window_->ucHyperListNG1_eHItemDblClick(0);
        playing_ = window_->ChannelState() == 1;
    }
    bool Playing() const { return playing_; }
    frmMainCentr& Window() { return *window_; }

private:
    TempProgramFolder folder_;
    QTemporaryDir audio_;
    std::unique_ptr<frmMainCentr> window_;
    bool playing_ = false;
};

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The process's CPU share, in percent of one core, over ten seconds of the event loop.
double cpuPercentOverTenSeconds() {
    const double cpuBefore = cpuSeconds();
    QEventLoop loop;
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return (cpuSeconds() - cpuBefore) / 10.0 * 100.0;
}

void BM_ProgressStep(benchmark::State& state) {
    PlayingWindow player;
    if (!player.Playing()) {
        state.SkipWithError("no playback");
        return;
    }
    for (auto _ : state)
        player.Window().Playback().tmrPlugins_Timer();
}
BENCHMARK(BM_ProgressStep)->Unit(benchmark::kMicrosecond);

void BM_KeyStatePoll(benchmark::State& state) {
    PlayingWindow player;
    if (!player.Playing()) {
        state.SkipWithError("no playback");
        return;
    }
    if (!player.Window().isActiveWindow()) {
        state.SkipWithError("the window is not in front");
        return;
    }
    for (auto _ : state)
        player.Window().Keys().TimerKeyState_Timer();
}
BENCHMARK(BM_KeyStatePoll)->Unit(benchmark::kMicrosecond);

// Ten seconds of the event loop with the track playing and every timer of the window running.
void BM_CpuSharePlaying(benchmark::State& state) {
    PlayingWindow player;
    if (!player.Playing()) {
        state.SkipWithError("no playback");
        return;
    }
    for (auto _ : state)
        state.counters["cpu_percent"] = cpuPercentOverTenSeconds();
}
BENCHMARK(BM_CpuSharePlaying)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same ten seconds with the window stepped aside into the panel as the mini-player (its 200 ms
// refresh and the panel's 70 ms watch running, the window's own timers idle while it is hidden).
// Needs an X desktop with a panel: QT_QPA_PLATFORM=xcb on a display running tint2.
void BM_CpuSharePlayingMiniPlayer(benchmark::State& state) {
    PlayingWindow player;
    if (!player.Playing()) {
        state.SkipWithError("no playback");
        return;
    }
    player.Window().TreeFormStart_Click();
    if (!player.Window().HideAway().MiniPlayer()) {
        state.SkipWithError("no panel to open the mini-player in (run on an X desktop with tint2)");
        return;
    }
    for (auto _ : state)
        state.counters["cpu_percent"] = cpuPercentOverTenSeconds();
}
BENCHMARK(BM_CpuSharePlayingMiniPlayer)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
