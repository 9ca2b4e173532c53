// Opening one file for its playlist row (tags and length, the file's pages in the cache): the
// median time per format, for files of 3 minutes, so reading a whole stream would show.
// Run SDL_AUDIODRIVER=dummy ./bench_addrow.
#include "Fixtures.h"
#include "TaggedAudio.h"
#include "TrackRows.h"
#include "modBass.h"
#include "ucHyperListNG.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <map>

namespace {
constexpr double Seconds = 180;

// The files, made once: ffmpeg tones with title and artist, tracker modules, a Layer I stream,
// and the shared real-world APE file when present.
const std::map<std::string, QString>& Files() {
    // Declared before the map because the lambda below writes into it; being static, it keeps the
    // files on disk for every later benchmark and removes them at exit.
    static QTemporaryDir dir;
    static const std::map<std::string, QString> files = [] {
        std::map<std::string, QString> made;
        Fixtures::ToneSpec tone;
        tone.seconds = Seconds;
        for (const char* ext : {"mp3", "mp2", "ogg", "flac", "wav", "aif", "wma"}) {
            const QString path = dir.filePath(QStringLiteral("tone.%1").arg(ext));
            // A format that could not be written gets no entry, so only its own benchmark is
            // skipped.
            if (TaggedAudio::Write(path, tone, {{"title", "Заголовок"}, {"artist", "Artist"}}))
                made[ext] = path;
        }
        const QString layer1 = dir.filePath("silence.mp1");
        if (Fixtures::WriteSilentLayer1(layer1, 44100, int(Seconds * 44100 / 384)))
            made["mp1"] = layer1;
        using Fixtures::TrackerFormat;
        const std::pair<const char*, TrackerFormat> modules[] = {
            {"mod", TrackerFormat::Mod}, {"s3m", TrackerFormat::S3m}, {"xm", TrackerFormat::Xm}, {"it", TrackerFormat::It},
            {"mtm", TrackerFormat::Mtm}, {"umx", TrackerFormat::Umx}, {"mo3", TrackerFormat::Mo3}};
        Fixtures::ModuleSpec song;
        song.seconds = Seconds;
        for (const auto& [ext, format] : modules) {
            const QString path = dir.filePath(QStringLiteral("song.%1").arg(ext));
            if (Fixtures::WriteTrackerModule(path, format, song))
                made[ext] = path;
        }
        const QString ape = QStringLiteral(ZARNO_FIXTURES_DIR "/compat/mac-399.ape");
        if (QFileInfo::exists(ape))
            made["ape"] = ape;
        return made;
    }();
    return files;
}

// Built on the first call, since a widget needs the QApplication to exist, and never deleted, so
// it is not destroyed after the application at exit.
ucHyperListNG& List() {
    static ucHyperListNG* list = [] {
        auto* made = new ucHyperListNG;
        for (int column = 0; column < 4; ++column)
            made->ColumnAdd(column, QString::number(column), 100, 0);
        return made;
    }();
    return *list;
}

void BM_AddTrackRow(benchmark::State& state, const std::string& ext) {
    const auto found = Files().find(ext);
    // The first run opens the output and later ones get ErrorAlready, which counts as success.
    // Without a file, Init is not tried.
    if (found == Files().end() || (!modBass::Init(-1, 44100, 0, nullptr, nullptr) && modBass::ErrorGetCode() != modBass::ErrorAlready)) {
        state.SkipWithError("fixture or audio output missing");
        return;
    }
    ucHyperListNG& list = List();
    list.ClearList();
    TrackRows::AddTrackRow(list, 0, found->second);  // warms the file's pages
    for (auto _ : state) {
        // Clearing stays outside the timing, so each measured call adds row 0 to an empty list.
        state.PauseTiming();
        list.ClearList();
        state.ResumeTiming();
        TrackRows::AddTrackRow(list, 0, found->second);
    }
    // The list still holds the last iteration's row, so this checks that one without adding to the
    // measured time.
    if (list.SubItemText(0, 2) == QStringLiteral("0:-01"))
        state.SkipWithError("the file did not open");
}

// Initialized before main, so the benchmarks are registered when it runs them. Only names are
// stored here; the files are made when the first benchmark calls Files(), whose keys these names
// must match.
const int registered = [] {
    for (const char* ext : {"mp3", "mp2", "mp1", "ogg", "flac", "wav", "aif", "wma", "ape", "mod", "s3m", "xm", "it", "mtm", "umx", "mo3"})
        benchmark::RegisterBenchmark((std::string("AddTrackRow/") + ext).c_str(), BM_AddTrackRow, std::string(ext))
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    return 0;
}();
}  // namespace
