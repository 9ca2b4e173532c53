// Painting the tab strip with 200 tabs into the host's image, as every redraw does: with the first
// tab selected, and with the last one selected (scrolled, the first tab shown cut off).

#include "TabItem.h"
#include "TabManager.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {
constexpr int TabCount = 200;
constexpr int StripWidth = 800;

void PaintStrip(benchmark::State& state, bool lastSelected) {
    TabManager strip;
    strip.PaintManager().SetShowCloseButton(TabPaintManager::CloseAtStripEnd);
    strip.Move(0, 0, StripWidth, TabManager::StripHeight);
    for (int i = 1; i <= TabCount; ++i)
        strip.InsertItem(QStringLiteral("Playlist %1").arg(i));
    strip.SetSelectedItem(strip.Items().item(lastSelected ? TabCount : 1));
    QImage host(StripWidth, TabManager::StripHeight, QImage::Format_RGB32);
    for (auto _ : state)
        strip.Refresh(&host);
    benchmark::DoNotOptimize(host.constBits());
}

void BM_PaintStrip200TabsFirstSelected(benchmark::State& state) {
    PaintStrip(state, false);
}
void BM_PaintStrip200TabsLastSelected(benchmark::State& state) {
    PaintStrip(state, true);
}
}  // namespace

BENCHMARK(BM_PaintStrip200TabsFirstSelected)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintStrip200TabsLastSelected)->Unit(benchmark::kMicrosecond);
