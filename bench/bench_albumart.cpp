// The album art module on a 10 MB MP3 with three pictures of about 200 KB: counting them,
// reading the first, and adding a fourth, against one plain read and atomic write of the file.
// Run ./bench_albumart; each figure is the median of nine repetitions.
#include "AtomicFile.h"
#include "Fixtures.h"
#include "modAlbumArt.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

constexpr qint64 FileBytes = 10 * 1000 * 1000;
constexpr int PictureSide = 470;  // a noisy 470 x 470 JPEG is about 200 KB

QTemporaryDir* folder = nullptr;
QByteArray taggedFile;  // the 10 MB file with its three pictures

QString PathOf(const char* name) { return folder->filePath(QString::fromLatin1(name)); }

QImage NoisyPicture(quint32 seed) {
    QImage picture(PictureSide, PictureSide, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < PictureSide; ++y)
        for (int x = 0; x < PictureSide; ++x) picture.setPixel(x, y, random.generate() | 0xFF000000);
    return picture;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Ten seconds of MP3 from ffmpeg, repeated to 10 MB, with three pictures added by the module.
bool MakeTaggedFile() {
    const QString path = PathOf("tagged.mp3");
    Fixtures::ToneSpec tone;
    tone.seconds = 10;
    if (!Fixtures::EncodeTone(path, tone)) return false;
    const QByteArray encoded = ReadFile(path);
    QByteArray audio;
    while (audio.size() < FileBytes) audio += encoded;
    audio.truncate(FileBytes);
    if (!WriteFile(path, audio)) return false;
    for (int n = 0; n < 3; ++n)
        if (!modAlbumArt::AddPicture(path, n, NoisyPicture(n + 1), 3 + n, false)) return false;
    taggedFile = ReadFile(path);
    fprintf(stderr, "file %lld bytes, picture %lld bytes\n", qint64(taggedFile.size()),
            qint64(modAlbumArt::PictureBytes(NoisyPicture(9)).size()));
    return modAlbumArt::CountPictures(path) == 3;
}

void BM_CountPictures(benchmark::State& state) {
    const QString path = PathOf("tagged.mp3");
    for (auto _ : state) benchmark::DoNotOptimize(modAlbumArt::CountPictures(path));
}
BENCHMARK(BM_CountPictures)->Repetitions(9)->ReportAggregatesOnly()->Unit(benchmark::kMillisecond);

void BM_ReadFirstPicture(benchmark::State& state) {
    const QString path = PathOf("tagged.mp3");
    QImage picture;
    int type = 0;
    for (auto _ : state) benchmark::DoNotOptimize(modAlbumArt::ReadPicture(path, 1, picture, type));
    if (picture.width() != PictureSide) state.SkipWithError("the picture did not decode");
}
BENCHMARK(BM_ReadFirstPicture)->Repetitions(9)->ReportAggregatesOnly()->Unit(benchmark::kMillisecond);

// Each round adds the picture to a fresh copy of the three-picture file.
void BM_AddPicture(benchmark::State& state) {
    const QString path = PathOf("add.mp3");
    const QImage picture = NoisyPicture(9);
    for (auto _ : state) {
        state.PauseTiming();
        WriteFile(path, taggedFile);
        state.ResumeTiming();
        if (!modAlbumArt::AddPicture(path, 3, picture, 3, false)) state.SkipWithError("not added");
    }
}
BENCHMARK(BM_AddPicture)->Repetitions(9)->ReportAggregatesOnly()->Unit(benchmark::kMillisecond);

// The bound for adding: reading the whole file once and replacing it atomically once.
void BM_ReadAndReplaceFile(benchmark::State& state) {
    const QString path = PathOf("copy.mp3");
    WriteFile(path, taggedFile);
    for (auto _ : state) {
        const QByteArray bytes = ReadFile(path);
        if (!AtomicFile::Replace(path, bytes)) state.SkipWithError("not written");
    }
}
BENCHMARK(BM_ReadAndReplaceFile)->Repetitions(9)->ReportAggregatesOnly()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir temporary;
    folder = &temporary;
    if (!MakeTaggedFile()) {
        fprintf(stderr, "could not make the 10 MB test file (is ffmpeg installed?)\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
