// The folder scan of toolbar button 4 on a tree of 2,000 tagged MP3 files of 1 to 3 s in 100
// nested folders, with a warm cache: the walk alone, and the walk with every file made a row on a
// real main window. Reported: files per second and the longest time the event loop waited during
// the scan (the window must answer within 50 ms). Run ./bench_folderscan.
#include "FolderScanController.h"
#include "ListFileDrops.h"
#include "Id3Fixtures.h"
#include "MainWindowState.h"
#include "ModalAnswer.h"
#include "ScanDrive.h"
#include "StartedWindow.h"
#include "TempProgramFolder.h"
#include "TiledPicture.h"
#include "frmMainCentr.h"
#include "ucHyperListNG.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QDropEvent>
#include <QMimeData>
#include <QTreeView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr int TopFolders = 10, SubFolders = 10, FilesPerFolder = 20;
constexpr int TreeFiles = TopFolders * SubFolders * FilesPerFolder;

// A text frame's body: the Latin-1 encoding byte, then `label` and the number.
QByteArray Latin1Text(const char* label, int number) { return '\0' + QByteArray(label) + QByteArray::number(number); }

// Writes "<top>/<sub>/<n> track.mp3" below `root`, each an ID3v2.3 tag with title and artist
// before 1, 2 or 3 s of audio.
void WriteMusicTree(const QString& root) {
    QByteArray audio[3];
    for (int s = 0; s < 3; ++s)
        audio[s] = Id3Fixtures::Mp3Audio(root, s + 1);
    int n = 0;
    for (int top = 0; top < TopFolders; ++top)
        for (int sub = 0; sub < SubFolders; ++sub) {
            const QString folder = QStringLiteral("%1/Artist %2/Album %3").arg(root).arg(top).arg(sub);
            QDir().mkpath(folder);
            for (int f = 0; f < FilesPerFolder; ++f, ++n) {
                const QByteArray tag = Id3Fixtures::Tag(3, {Id3Fixtures::Frame(3, "TIT2", Latin1Text("Title ", n)),
                                                           Id3Fixtures::Frame(3, "TPE1", Latin1Text("Artist ", top))});
                QFile file(QStringLiteral("%1/%2 track.mp3").arg(folder).arg(f, 2, 10, QLatin1Char('0')));
                if (file.open(QIODevice::WriteOnly))
                    file.write(tag + audio[n % 3]);
            }
        }
}

// The tree, written at the first call (so the page cache is warm) and removed at exit.
QString MusicTree() {
    static QTemporaryDir tree;
    static const bool written = (WriteMusicTree(tree.path()), true);
    Q_UNUSED(written);
    return tree.path();
}

// Measures the longest wait of the event loop while it runs: a zero-interval timer fires on
// every pass, and the longest time between two passes is kept. Given a `tabBand`, a measurement
// starts when the scan locks the interface by disabling it (the folder dialog has gone by then).
class StallMeter : public QObject {
public:
    explicit StallMeter(QWidget* tabBand = nullptr) {
        QObject::connect(&pass_, &QTimer::timeout, [this] { Pass(); });
        pass_.start(0);
        if (tabBand)
            tabBand->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange && !static_cast<QWidget*>(watched)->isEnabled())
            Start();
        return false;
    }
    // Starts a measurement now.
    void Start() {
        clock_.start();
        longestNs_ = 0;
    }
    // One pass of the event loop (or the end of the measurement).
    void Pass() {
        longestNs_ = std::max(longestNs_, clock_.nsecsElapsed());
        clock_.restart();
    }
    double LongestMs() const { return longestNs_ / 1e6; }

private:
    QTimer pass_;
    QElapsedTimer clock_;
    qint64 longestNs_ = 0;
};

// Runs toolbar button 4 (`search`) once per iteration, its folder dialog answered with `root`
// at once; returns the longest stall from the interface's lock to the scan's end.
double TimedToolbarScans(benchmark::State& state, const QString& root, QWidget* tabBand, const std::function<void()>& search) {
    StallMeter stalls(tabBand);
    double longest = 0;
    for (auto _ : state) {
        ModalAnswer<QFileDialog> answer([&](QFileDialog* dialog) {
            dialog->setDirectory(root);
            static_cast<QDialog*>(dialog)->accept();
        });
        search();
        stalls.Pass();
        longest = std::max(longest, stalls.LongestMs());
    }
    return longest;
}

void Report(benchmark::State& state, int files, double longestStallMs) {
    state.counters["files"] = files;
    state.counters["files/s"] = benchmark::Counter(files, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["longest_stall_ms"] = longestStallMs;
}

void BM_WalkTree(benchmark::State& state) {
    const QString root = MusicTree();
    ScanDrive scanner;
    scanner.Init();
    scanner.SetScanPath(root);
    int files = 0;
    QObject::connect(&scanner, &ScanDrive::GetFile, [&] { ++files; });
    StallMeter stalls;
    double longest = 0;
    for (auto _ : state) {
        files = 0;
        stalls.Start();
        scanner.DoScan(7);
        stalls.Pass();
        longest = std::max(longest, stalls.LongestMs());
    }
    Report(state, files, longest);
}
BENCHMARK(BM_WalkTree)->Unit(benchmark::kMillisecond)->UseRealTime();

// The scan on bare widgets, with its handler (progress label, event processing) but no rows made.
struct BareScan {
    BareScan() : scan(list, shared, Host(window, tabBand, infoPanel)) { window.show(); }
    static FolderScanController::Host Host(QWidget& window, QWidget& tabBand, QWidget& infoPanel) {
        FolderScanController::Host host;
        host.Window = &window;
        host.TabBand = &tabBand;
        host.InfoPanel = &infoPanel;
        return host;
    }
    QWidget window, tabBand, infoPanel;
    ucHyperListNG list;
    MainWindowState shared;
    FolderScanController scan;
};

// The scan's own share of the whole: the MP3 tree without rows made.
void BM_ScanWithoutRows(benchmark::State& state) {
    BareScan bare;
    const double longest = TimedToolbarScans(state, MusicTree(), &bare.tabBand, [&] { bare.scan.SearchFolderForFiles(); });
    if (bare.scan.LabScanDir->text() != QStringLiteral("19 track.mp3"))
        state.SkipWithError("the scan did not reach the last file");
    Report(state, TreeFiles, longest);
}
BENCHMARK(BM_ScanWithoutRows)->Unit(benchmark::kMillisecond)->UseRealTime();

// One folder of 10,000 files of no supported type: nothing is added, and quickly.
void BM_ScanUnsupportedFiles(benchmark::State& state) {
    constexpr int Files = 10000;
    QTemporaryDir folder;
    for (int n = 0; n < Files; ++n)
        QFile(folder.filePath(QStringLiteral("note %1.txt").arg(n))).open(QIODevice::WriteOnly);
    BareScan bare;
    const double longest = TimedToolbarScans(state, folder.path(), &bare.tabBand, [&] { bare.scan.SearchFolderForFiles(); });
    if (!bare.scan.LabScanDir->text().isEmpty())
        state.SkipWithError("an unsupported file was taken");
    Report(state, Files, longest);
}
BENCHMARK(BM_ScanUnsupportedFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// Toolbar button 4 on a started main window, the dialog answered with the tree at once.
void BM_ScanAndAddRows(benchmark::State& state) {
    qputenv("SDL_AUDIODRIVER", "dummy");
    TempProgramFolder program;
    const std::unique_ptr<frmMainCentr> started = CreateShownMainWindow();
    if (!started) {
        state.SkipWithError("the main window did not start");
        return;
    }
    frmMainCentr& window = *started;
    const double longest = TimedToolbarScans(state, MusicTree(), window.PicTabList, [&] { window.SearchFolderForFiles(); });
    if (window.ucHyperListNG1->Count() != TreeFiles || window.ucHyperListNG1->ItemText(0) != QStringLiteral("Title 0"))
        state.SkipWithError("not every file became a row with its tags");
    Report(state, window.ucHyperListNG1->Count(), longest);
}
BENCHMARK(BM_ScanAndAddRows)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Files dropped on the list of a started main window, as a file manager drops them: the tree's
// folder (arg 0) or its 2,000 files as URIs (arg 1). Reported: the time until every row is in and
// the longest wait of the event loop meanwhile.
void BM_DropOnList(benchmark::State& state) {
    qputenv("SDL_AUDIODRIVER", "dummy");
    TempProgramFolder program;
    const std::unique_ptr<frmMainCentr> started = CreateShownMainWindow();
    if (!started) {
        state.SkipWithError("the main window did not start");
        return;
    }
    frmMainCentr& window = *started;
    QList<QUrl> urls;
    if (state.range(0) == 0) {
        urls << QUrl::fromLocalFile(MusicTree());
    } else {
        ScanDrive scanner;
        scanner.Init();
        scanner.SetScanPath(MusicTree());
        QObject::connect(&scanner, &ScanDrive::GetFile, [&](const QString& name, const QString& folder) {
            urls << QUrl::fromLocalFile(folder + QLatin1Char('/') + name);
        });
        scanner.DoScan(5);
    }
    QMimeData data;
    data.setUrls(urls);
    QWidget* viewport = window.ucHyperListNG1->findChild<QTreeView*>()->viewport();
    StallMeter stalls;
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.ucHyperListNG1->ClearList();
        state.ResumeTiming();
        stalls.Start();
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &drop);
        while (window.FileDrops().Adding())
            QCoreApplication::processEvents();
        stalls.Pass();
        longest = std::max(longest, stalls.LongestMs());
    }
    if (window.ucHyperListNG1->Count() != TreeFiles)
        state.SkipWithError(("not every file became a row: " + std::to_string(window.ucHyperListNG1->Count())).c_str());
    Report(state, window.ucHyperListNG1->Count(), longest);
}
BENCHMARK(BM_DropOnList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
