// Offline cost of the engine's whole path for a 60 s file: decode, resample to 44100 Hz, sixteen
// equalizer bands, pan and mix, through the same channel and mixer code the device callback runs,
// pulled as fast as the decoder thread delivers (which takes some seconds of wall time per file). Compared with the CPU time of
// `ffmpeg -i FILE -f null -` on the same file, measured in the same run. Goal: at most 1.5 times.
//
// Usage: bench_engine_throughput [folder for the test files, default /tmp]

#include "Channel.h"
#include "EngineBenchFiles.h"
#include "FfmpegDecoder.h"
#include "Mixer.h"

#include <array>
#include <cstdio>
#include <thread>

namespace {

constexpr int OutputRate = 44100;
constexpr int Seconds = 60;
constexpr float Centres[16] = {18000, 16000, 14000, 12000, 10000, 8000, 6000, 4000,
                               3000,  2000,  1000,  800,   600,   400,   200,  100};

// CPU seconds for the engine to play `path` offline; negative when it cannot open it.
double EngineCpuSeconds(const std::string& path, OpenerFamily family) {
    const double before = EngineBench::ProcessCpuSeconds();
    int error = 0;
    auto decoder = FfmpegDecoder::Open(path, family, OutputRate, error);
    if (!decoder)
        return -1;
    Channel channel(std::move(decoder), path, false, OutputRate);
    for (int band = 0; band < 16; ++band) {
        channel.AddEffect();
        channel.SetEffect(band, {Centres[band], 12, band % 2 ? 4.0f : -3.0f});
    }
    channel.SetPan(0.1f);
    Mixer mixer;  // never opened: MixInto is called here instead of from the device
    mixer.Attach(&channel);
    channel.Play(false);
    std::array<float, 1024 * 2> out{};
    while (channel.State() != modBass::ActiveStopped) {
        mixer.MixInto(out.data(), 1024);
        // Wait for the decoder thread as the device would, without spinning: it refills the ring
        // every 50 ms at the latest, so shorter naps would only add this loop's own wake-ups.
        if (channel.State() == modBass::ActiveStalled)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    mixer.Detach(&channel);
    return EngineBench::ProcessCpuSeconds() - before;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "/tmp";
    struct Case { const char* name; OpenerFamily family; };
    const Case cases[] = {{"mp3", OpenerFamily::General}, {"flac", OpenerFamily::Flac}, {"ogg", OpenerFamily::General}};
    std::printf("%-5s %10s %10s %7s\n", "file", "engine s", "ffmpeg s", "ratio");
    for (const Case& c : cases) {
        const std::string path = folder + "/zarno-bench-60s." + c.name;
        if (!EngineBench::MakeFile(path, Seconds)) {
            std::fprintf(stderr, "ffmpeg could not make %s\n", path.c_str());
            return 1;
        }
        const double ffmpeg = EngineBench::RunChild({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-f", "null", "-"});
        const double engine = EngineCpuSeconds(path, c.family);
        std::printf("%-5s %10.3f %10.3f %7.2f\n", c.name, engine, ffmpeg, engine / ffmpeg);
        std::remove(path.c_str());
    }
    return 0;
}
