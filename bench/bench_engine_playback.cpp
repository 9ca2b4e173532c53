// Real-time cost of playing: a 60 s MP3 with the player's sixteen equalizer bands, played through
// SDL for 20 s; the process's CPU time as a share of one core (goal: under 1 %), and the device
// callback's longest run against the period of one device buffer.
//
// Usage: SDL_AUDIODRIVER=dummy bench_engine_playback [folder for the test file, default /tmp]

#include "EngineBenchFiles.h"
#include "Engine.h"
#include "modBass.h"

#include <chrono>
#include <cstdio>
#include <thread>

int main(int argc, char** argv) {
    using namespace modBass;
    const std::string path = std::string(argc > 1 ? argv[1] : "/tmp") + "/zarno-bench-play-60s.mp3";
    if (!EngineBench::MakeFile(path, 60)) {
        std::fprintf(stderr, "ffmpeg could not make %s\n", path.c_str());
        return 1;
    }
    if (!Init(-1, 44100, 0, nullptr, nullptr)) {
        std::fprintf(stderr, "no audio device (error %d)\n", ErrorGetCode());
        return 1;
    }
    const DWORD handle = StreamCreateFile(false, path.c_str(), 0, 0, 0);
    constexpr float Centres[16] = {18000, 16000, 14000, 12000, 10000, 8000, 6000, 4000,
                                   3000,  2000,  1000,  800,   600,   400,   200,  100};
    for (float centre : Centres) {
        const ParamEq band{centre, 12, 3};
        FXSetParameters(ChannelSetFX(handle, FxParamEq, 0), &band);
    }
    SetConfig(ConfigStreamVolume, 5000);
    ChannelSetAttribute(handle, AttribPan, 0.1f);

    const auto start = std::chrono::steady_clock::now();
    const double cpuBefore = EngineBench::ProcessCpuSeconds();
    ChannelPlay(handle, false);
    std::this_thread::sleep_for(std::chrono::seconds(20));
    const double cpu = EngineBench::ProcessCpuSeconds() - cpuBefore;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double heard = ChannelBytes2Seconds(handle, ChannelGetPosition(handle, PosByte));
    const Mixer& mixer = TheEngine().mixer;
    std::printf("played %.2f s in %.2f s; CPU %.3f s = %.2f %% of one core\n", heard, wall, cpu, 100 * cpu / wall);
    std::printf("longest callback %.3f ms; buffer period %.3f ms (%.1f %%)\n",
                mixer.LongestCallback().count() / 1e6, mixer.BufferPeriod().count() / 1e6,
                100.0 * mixer.LongestCallback().count() / mixer.BufferPeriod().count());
    Free();
    std::remove(path.c_str());
    return 0;
}
