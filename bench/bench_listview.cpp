// Cost of a 100,000-row playlist in the list control: saving it (an atomic rewrite with a sync to
// disk), loading it, showing it, and scrolling it a page at a time; and how much the process
// grows to hold and show it. Rows are typical: a title, an artist, a duration and an
// 80-character path. Runs on the offscreen platform unless another is chosen.

#include <benchmark/benchmark.h>

#include "ucHyperListNG.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeView>

#include <malloc.h>
#include <memory>

namespace {

constexpr int RowCount = 100000;
constexpr int PathLength = 80;

// Resident memory of this process in bytes.
double residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096 : 0;
}

QString pathOf(int row) {
    QString path = QStringLiteral("/home/user/Music/Artist %1/Album %2/%3 - Track title").arg(row % 997).arg(row % 89).arg(row);
    path += QString(PathLength - 4 - path.size(), 'x') + QStringLiteral(".mp3");
    return path;
}

// A control set up as the main window sets it up, shown offscreen.
std::unique_ptr<ucHyperListNG> makeList() {
    auto list = std::make_unique<ucHyperListNG>();
    for (int column = 0; column < 4; ++column)
        list->ColumnAdd(column, QStringLiteral("."), 150, 0);
    list->InitImlSmall();
    list->resize(700, 400);
    list->show();
    return list;
}

void fill(ucHyperListNG& list) {
    for (int row = 0; row < RowCount; ++row) {
        list.ItemAdd(row, QString::number(row), QStringLiteral("Track title number %1").arg(row), 0, 3);
        list.SubItemsAdd(row, 1, QStringLiteral("Artist %1").arg(row % 997));
        list.SubItemsAdd(row, 2, QStringLiteral("%1:%2").arg(row % 9).arg(row % 60, 2, 10, QChar('0')));
        list.SubItemsAdd(row, 3, pathOf(row));
    }
}

// A playlist file of RowCount rows, written once for the whole run.
const QString& playlistFile() {
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("big.datl"));
        auto list = makeList();
        fill(*list);
        list->Izmenenie = true;
        list->SaveListArray(file, 0, false);
        return file;
    }();
    return path;
}

void applyLook(ucHyperListNG& list, int look);

// Runs first: memory to hold and show the rows in the zebra look. The list that wrote the file is gone, and its
// memory goes back to the system first, so it is not counted as reused.
void BM_MemoryOfLoadedAndShownList(benchmark::State& state) {
    const QString& file = playlistFile();
    malloc_trim(0);
    for (auto _ : state) {
        const double before = residentBytes();
        auto list = makeList();
        list->LoadFileListArray(file);
        applyLook(*list, 1);  // the default look: a colour for every row
        const double loaded = residentBytes();
        list->grab();
        const double shown = residentBytes();
        state.counters["loaded_MB"] = (loaded - before) / (1 << 20);
        state.counters["shown_MB"] = (shown - before) / (1 << 20);
    }
}
BENCHMARK(BM_MemoryOfLoadedAndShownList)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SaveList(benchmark::State& state) {
    auto list = makeList();
    list->LoadFileListArray(playlistFile());
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("saved.datl"));
    for (auto _ : state) {
        list->Izmenenie = true;
        benchmark::DoNotOptimize(list->SaveListArray(file, 5, false));
    }
    state.counters["file_MB"] = QFile(file).size() / double(1 << 20);
}
BENCHMARK(BM_SaveList)->Unit(benchmark::kMillisecond);

void BM_LoadList(benchmark::State& state) {
    auto list = makeList();
    for (auto _ : state)
        benchmark::DoNotOptimize(list->LoadFileListArray(playlistFile()));
}
BENCHMARK(BM_LoadList)->Unit(benchmark::kMillisecond);

// Loading and painting the first page, as a switch to the playlist does.
void BM_LoadAndShowList(benchmark::State& state) {
    auto list = makeList();
    for (auto _ : state) {
        list->LoadFileListArray(playlistFile());
        benchmark::DoNotOptimize(list->grab());
    }
}
BENCHMARK(BM_LoadAndShowList)->Unit(benchmark::kMillisecond);

// The list's looks: 0 the view's own colours, 1 zebra rows, 2 a tiled picture behind the rows with
// the selector bar.
void applyLook(ucHyperListNG& list, int look) {
    static QTemporaryDir folder;
    if (look == 1)
        list.RowDecoration(0, 4607311, 6776679, false, 0, 5, 32768);
    if (look != 2)
        return;
    const QString picture = folder.filePath(QStringLiteral("fon.png"));
    QImage tile(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < tile.height(); ++y)
        for (int x = 0; x < tile.width(); ++x)
            tile.setPixel(x, y, qRgb(x * 4, y * 4, (x + y) * 2));
    tile.save(picture);
    list.SetAlphaBarActive(true);
    list.SetCustomDraw(false);
    list.BackgroundPicture(picture, 16, true);
}

// Painting the whole view in a look.
void BM_PaintFullView(benchmark::State& state) {
    auto list = makeList();
    list->LoadFileListArray(playlistFile());
    applyLook(*list, int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(list->grab());
}
BENCHMARK(BM_PaintFullView)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// One page down and a repaint, in a look: what the view does for each step of the scroll bar.
void BM_ScrollOnePage(benchmark::State& state) {
    auto list = makeList();
    list->LoadFileListArray(playlistFile());
    applyLook(*list, int(state.range(0)));
    QScrollBar* bar = list->findChild<QTreeView*>()->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() + bar->pageStep() > bar->maximum() ? 0 : bar->value() + bar->pageStep());
        benchmark::DoNotOptimize(list->grab());
    }
}
BENCHMARK(BM_ScrollOnePage)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A row dropped on another in the zebra look: from the drop to the repainted view.
void BM_DropRow(benchmark::State& state) {
    auto list = makeList();
    list->LoadFileListArray(playlistFile());
    applyLook(*list, 1);
    QTreeView* view = list->findChild<QTreeView*>();
    view->scrollTo(view->model()->index(RowCount / 2, 0), QAbstractItemView::PositionAtTop);
    const int top = list->RowTopIndex();
    const auto centre = [&](int row) { return view->visualRect(view->model()->index(row, 0)).center(); };
    QMimeData data;
    data.setText(QStringLiteral("0\r\nTrack\r\nArtist\r\n3:07\r\n/x.mp3\r"));
    bool down = false;
    for (auto _ : state) {
        const int source = down ? top + 10 : top + 2, target = down ? top + 2 : top + 10;
        down = !down;
        state.PauseTiming();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre(source));
        state.ResumeTiming();
        QDropEvent drop(centre(target), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &drop);
        benchmark::DoNotOptimize(list->grab());
    }
}
BENCHMARK(BM_DropRow)->Unit(benchmark::kMicrosecond);

}  // namespace
