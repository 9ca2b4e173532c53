// The skinned frame: a live resize rebuilds the window's outline and repaints the frame, at the
// main window's minimum size and at full HD; and what the skinner adds to the start-up (the
// built-in skin loaded and worn by a started main window, its first outline included).

#include "ClsSkinner.h"
#include "StartedWindow.h"
#include "TempProgramFolder.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

// One resize step: the window grows or shrinks by a pixel, so every step rebuilds the outline,
// and is painted at once, frame and all, as the window system asks during a live resize.
void BM_ResizeOutlineAndPaint(benchmark::State& state) {
    const QSize size(int(state.range(0)), int(state.range(1)));
    QWidget window;
    ClsSkinner skinner;
    if (!skinner.LoadSkinFromResource(QStringLiteral("DEFAULT"), QStringLiteral("SKIN")) || !skinner.HookForm(&window)) {
        state.SkipWithError("the built-in skin was not worn");
        return;
    }
    window.resize(size);
    window.show();
    QApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        window.resize(size + QSize(++step & 1, 0));
        window.repaint();
    }
    if (window.mask().boundingRect().width() < size.width())
        state.SkipWithError("the outline did not follow the size");
}
BENCHMARK(BM_ResizeOutlineAndPaint)->Args({680, 600})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

// The skinner's share of the start-up: created, the built-in skin read from the resources and the
// started main window hooked, as the start does once.
void BM_SkinnerAtStart(benchmark::State& state) {
    qputenv("SDL_AUDIODRIVER", "dummy");
    TempProgramFolder program;
    const std::unique_ptr<frmMainCentr> window = CreateShownMainWindow();
    if (!window) {
        state.SkipWithError("the main window did not start");
        return;
    }
    for (auto _ : state) {
        window->ReleaseSkinner();
        window->CreateSkinner();
        QApplication::processEvents();
    }
    if (!window->windowFlags().testFlag(Qt::FramelessWindowHint))
        state.SkipWithError("the window does not wear the skin");
}
BENCHMARK(BM_SkinnerAtStart)->Unit(benchmark::kMillisecond);

}  // namespace
