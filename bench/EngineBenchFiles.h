#pragma once
// Pieces the audio-engine benchmarks share: making their 60 s test files with ffmpeg, running
// ffmpeg as a child and measuring CPU time.

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace EngineBench {

// Runs `arguments` (arguments[0] is looked up in PATH) and waits; the child's user+system CPU
// seconds, or a negative value when it failed.
inline double RunChild(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

// Encodes `seconds` of stereo music-like sound (a chord over pink noise) to `path`; the codec
// follows the extension. False when ffmpeg failed.
inline bool MakeFile(const std::string& path, int seconds) {
    const std::string duration = std::to_string(seconds);
    const std::string source = "sine=f=220:d=" + duration + "[a];sine=f=277:d=" + duration +
                               "[b];anoisesrc=c=pink:a=0.1:d=" + duration + "[c];[a][b][c]amix=inputs=3,aformat=channel_layouts=stereo";
    return RunChild({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", source, path}) >= 0;
}

// User+system CPU seconds this process has used so far, all threads.
inline double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

}  // namespace EngineBench
