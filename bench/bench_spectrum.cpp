// The analyser on the user-interface thread: one frame on an 887-pixel board (885 of spectrum,
// 221 bars; goal under 1 ms and no allocation), the same with the engine's FFT of a playing
// channel, and the process's CPU share while a 60 s MP3 plays with the analyser shown and hidden.
//
// Usage: SDL_AUDIODRIVER=dummy bench_spectrum (the test file is made in /tmp with ffmpeg).

#include "EngineBenchFiles.h"
#include "MainWindowState.h"
#include "Mscloll.h"
#include "PictureBox.h"
#include "SpectrumDisplay.h"
#include "modBass.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}  // namespace

// Every allocation of the process is counted, so a frame's share can be read off.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
constexpr int BoardWidth = 887;
const std::string TestFile = "/tmp/zarno-bench-spectrum-60s.mp3";

// The main window's top band as far as the analyser needs it.
struct Panel {
    QWidget window;
    MainWindowState state;
    PictureBox* board = new PictureBox(&window);
    Mscloll* wheel = new Mscloll(&window);
    SpectrumDisplay display{*board, window, state, *wheel};

    Panel() {
        window.resize(BoardWidth + 42, 600);
        board->setGeometry(21, 10, BoardWidth, 76);
        display.SetSpectrumWidth(BoardWidth);
        state.VolumeLevel = 7000;
        window.show();
        QCoreApplication::processEvents();
    }
};

// A music-like spectrum: falling with frequency, with some ripple, most bars over the marker
// threshold at the low end.
std::array<float, SpectrumBars::Bins> musicLike() {
    std::array<float, SpectrumBars::Bins> m{};
    for (int i = 0; i < SpectrumBars::Bins; ++i)
        m[i] = float(0.3 / (1 + i * 0.02) * (0.6 + 0.4 * std::sin(i * 0.3)));
    return m;
}

void BM_DrawFrame(benchmark::State& state) {
    Panel panel;
    const auto m = musicLike();
    panel.display.DrawFrame(m.data());
    long frames = 0;
    const long before = allocations.load();
    for (auto _ : state) {
        panel.display.DrawFrame(m.data());
        ++frames;
    }
    state.counters["allocations_per_frame"] = double(allocations.load() - before) / double(frames);
    state.counters["bars"] = panel.display.Bars().BarCount();
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMicrosecond);

// With the engine's FFT of a playing channel (4096-point, on this thread).
void BM_DrawSpectrumOfAPlayingChannel(benchmark::State& state) {
    using namespace modBass;
    if (!EngineBench::MakeFile(TestFile, 60) || !Init(-1, 44100, 0, nullptr, nullptr)) {
        state.SkipWithError("needs ffmpeg and an audio device (SDL_AUDIODRIVER=dummy)");
        return;
    }
    Panel panel;
    const DWORD handle = StreamCreateFile(false, TestFile.c_str(), 0, 0, 0);
    ChannelPlay(handle, false);
    long frames = 0;
    const long before = allocations.load();
    for (auto _ : state) {
        panel.display.DrawSpectrum(handle);
        ++frames;
    }
    state.counters["allocations_per_frame"] = double(allocations.load() - before) / double(frames);
    Free();
}
BENCHMARK(BM_DrawSpectrumOfAPlayingChannel)->Unit(benchmark::kMicrosecond);

// 10 s of playing on the real event loop, the analyser timer running (shown) or paused by the
// hidden window; the process's CPU time (decoder, mixer and UI threads) as a share of one core.
void BM_CpuShareWhilePlaying(benchmark::State& state) {
    using namespace modBass;
    const bool shown = state.range(0) != 0;
    if (!EngineBench::MakeFile(TestFile, 60) || !Init(-1, 44100, 0, nullptr, nullptr)) {
        state.SkipWithError("needs ffmpeg and an audio device (SDL_AUDIODRIVER=dummy)");
        return;
    }
    Panel panel;
    panel.state.StreamHandle = StreamCreateFile(false, TestFile.c_str(), 0, 0, 0);
    ChannelPlay(panel.state.StreamHandle, false);
    if (!shown)
        panel.window.hide();
    panel.display.StartAnalyser();
    for (auto _ : state) {
        const double cpuBefore = EngineBench::ProcessCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QEventLoop loop;
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        const double cpu = EngineBench::ProcessCpuSeconds() - cpuBefore;
        state.SetIterationTime(wall.elapsed() / 1000.0);
        state.counters["cpu_share_percent"] = 100 * cpu / (wall.elapsed() / 1000.0);
    }
    state.counters["analyser_running"] = panel.display.tmrSpectrum->isActive();
    Free();
}
BENCHMARK(BM_CpuShareWhilePlaying)->Arg(1)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
