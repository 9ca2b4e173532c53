/*
 * Polls the kernel's list of this process's threads by name, and lets an exit handler repeat that
 * poll every millisecond until no name matches or the deadline passes.
 */
#include "QtThreadsExit.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

bool QtHelperThreadRuns() {
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::string name;
        // A thread that ends between the listing and this read leaves the name empty, which
        // matches nothing.
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (std::ranges::find(QtHelperThreadNames, name) != QtHelperThreadNames.end())
            return true;
    }
    return false;
}

namespace {

void awaitQtHelperThreadsGone() {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 1s;
    while (QtHelperThreadRuns() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
}

}  // namespace

void AwaitQtHelperThreadsAtExit() { std::atexit(awaitQtHelperThreadsGone); }
