// Start-up cost of the built player as a user meets it: the time from process start until its
// main window is mapped, the time until that window shows its first drawn pixels, and the
// resident memory 3 s after start. Every run starts from a fresh copy of the program folder, so
// the program always takes its first-start path (no Data/ folder yet). One untimed run first
// warms the file cache.
//
// The time to the first paint is broken down by the moments the program marks on its start-up
// trace (ZARNO_START_TRACE): loading the executable and its libraries up to main, the Qt
// platform's start, the window's construction, the audio device's opening within it, showing the
// window, and the first paint the X server saw after that.
//
// Usage: startup_bench <path to Zarno> [runs, default 15]
// DISPLAY must name an X server with no window manager and a black root window (startup.sh
// starts one): top-level windows are then children of the root, and an unpainted window is all
// black.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* MainWindowTitle = "Zarno";
constexpr auto WindowTimeout = std::chrono::seconds(20);
constexpr auto MemoryProbeDelay = std::chrono::seconds(3);
constexpr auto ExitTimeout = std::chrono::seconds(10);
constexpr auto PaintPollInterval = std::chrono::milliseconds(1);
constexpr int TopBandHeight = 64;
constexpr int DefaultRuns = 15;

struct RunResult {
    double mappedMs = 0;
    double paintedMs = 0;
    double residentMb = 0;
    std::map<std::string, double> marksMs;  // the program's start-up moments, from process start
};

// The start-up's parts: a name, the marks (or "painted") it lies between, and the marks of a span
// inside it that is counted as a part of its own (the audio device's opening, inside the window's
// construction).
struct Part {
    const char* name;
    const char* from;
    const char* to;
    const char* exceptFrom = nullptr;
    const char* exceptTo = nullptr;
};
constexpr Part Parts[] = {
    {"load to main", "exec", "main"},
    {"Qt platform", "main", "platform"},
    {"window, no audio", "platform", "window-built", "audio-opening", "audio-opened"},
    {"audio device", "audio-opening", "audio-opened"},
    {"show", "window-built", "shown"},
    {"first paint", "shown", "painted"},
};

// The span between two marks of a run; nothing when either is missing.
std::optional<double> spanOf(const std::map<std::string, double>& marks, const char* from, const char* to) {
    if (!from || !marks.count(from) || !marks.count(to))
        return std::nullopt;
    return marks.at(to) - marks.at(from);
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Windows come and go while the program starts; a request about one that is already gone
// fails harmlessly and is answered as "not it".
int ignoreXError(Display*, XErrorEvent*) { return 0; }

// A new folder holding the program folder's files, without the Data/ a previous run leaves.
fs::path freshProgramFolder(const fs::path& executable) {
    std::string pattern = (fs::temp_directory_path() / "zarno-startup-XXXXXX").string();
    const fs::path folder = mkdtemp(pattern.data());
    for (const fs::directory_entry& entry : fs::directory_iterator(executable.parent_path()))
        if (entry.path().filename() != "Data")
            fs::copy(entry.path(), folder / entry.path().filename(), fs::copy_options::recursive);
    return folder;
}

// The program on this display, on the dummy audio output, with its output discarded and its
// start-up moments written to `trace`.
pid_t spawnProgram(const fs::path& executable, const fs::path& trace) {
    std::vector<std::string> variables{"SDL_AUDIODRIVER=dummy", "ZARNO_START_TRACE=" + trace.string()};
    for (char** variable = environ; *variable; ++variable) {
        const std::string text = *variable;
        if (text.rfind("QT_QPA_PLATFORM=", 0) != 0 && text.rfind("SDL_AUDIODRIVER=", 0) != 0 &&
            text.rfind("ZARNO_START_TRACE=", 0) != 0)
            variables.push_back(text);
    }
    std::vector<char*> environment;
    for (std::string& variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);
    std::string path = executable.string();
    char* arguments[] = {path.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failure = posix_spawn(&pid, path.c_str(), &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    return failure == 0 ? pid : -1;
}

bool hasTitle(Display* display, Window window, const std::string& title) {
    XTextProperty name{};
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    if (!XGetTextProperty(display, window, &name, netName) && !XGetWMName(display, window, &name))
        return false;
    const bool matches = name.value && std::string(reinterpret_cast<char*>(name.value), name.nitems) == title;
    XFree(name.value);
    return matches;
}

// The first top-level window titled like the main window to be mapped; None after `deadline`.
Window awaitMainWindow(Display* display, Clock::time_point deadline) {
    while (Clock::now() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && hasTitle(display, event.xmap.window, MainWindowTitle))
                return event.xmap.window;
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 10);
    }
    return None;
}

// True once the window's top band holds more than one colour, i.e. the program drew it.
bool topBandIsDrawn(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return false;
    const int height = std::min(attributes.height, TopBandHeight);
    XImage* image = XGetImage(display, window, 0, 0, attributes.width, height, AllPlanes, ZPixmap);
    if (!image)
        return false;
    const unsigned long first = XGetPixel(image, 0, 0);
    bool varied = false;
    for (int y = 0; y < height && !varied; ++y)
        for (int x = 0; x < attributes.width && !varied; ++x)
            varied = XGetPixel(image, x, y) != first;
    XDestroyImage(image);
    return varied;
}

bool awaitDrawn(Display* display, Window window, Clock::time_point deadline) {
    while (Clock::now() < deadline) {
        if (topBandIsDrawn(display, window))
            return true;
        std::this_thread::sleep_for(PaintPollInterval);
    }
    return false;
}

// The trace's moments as milliseconds after `start` (both on the monotonic clock).
std::map<std::string, double> readMarks(const fs::path& trace, Clock::time_point start) {
    const double startMs = std::chrono::duration<double, std::milli>(start.time_since_epoch()).count();
    std::map<std::string, double> marks{{"exec", 0.0}};
    std::ifstream lines(trace);
    std::string name;
    for (double atMs = 0; lines >> name >> atMs;)
        marks.emplace(name, atMs - startMs);  // the first of a name counts
    return marks;
}

// VmRSS of the process in MB; negative when the process is gone.
double residentMb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;  // the kernel counts in kB
    return -1;
}

// Asks the window to close as a window manager's close button does.
void sendCloseRequest(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// Waits for a program that was asked to close; kills it when it does not end in time, or at
// once when it was not asked.
void endProgram(pid_t pid, bool closeRequested) {
    const Clock::time_point deadline = Clock::now() + ExitTimeout;
    while (closeRequested && Clock::now() < deadline) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (closeRequested)
        std::fprintf(stderr, "the program did not end after its window was closed; killing it\n");
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

std::optional<RunResult> measureRun(Display* display, const fs::path& executable) {
    const fs::path folder = freshProgramFolder(executable);
    XSync(display, True);  // drop what the previous run's windows reported
    const Clock::time_point start = Clock::now();
    const fs::path trace = folder / "start-trace.txt";
    const pid_t pid = spawnProgram(folder / executable.filename(), trace);
    if (pid < 0) {
        fs::remove_all(folder);
        return std::nullopt;
    }
    RunResult result;
    const Window window = awaitMainWindow(display, start + WindowTimeout);
    result.mappedMs = msSince(start);
    const bool drawn = window != None && awaitDrawn(display, window, start + WindowTimeout);
    result.paintedMs = msSince(start);
    if (drawn) {
        std::this_thread::sleep_until(start + MemoryProbeDelay);
        result.residentMb = residentMb(pid);
        sendCloseRequest(display, window);
        result.marksMs = readMarks(trace, start);
        result.marksMs["painted"] = result.paintedMs;
    }
    endProgram(pid, drawn);
    fs::remove_all(folder);
    return drawn ? std::optional(result) : std::nullopt;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void printTimes(const char* label, const std::vector<double>& values) {
    const auto [least, most] = std::minmax_element(values.begin(), values.end());
    std::printf("%-16s median %7.1f ms   min %7.1f ms   max %7.1f ms\n", label, median(values), *least, *most);
}

// Each part's median over the runs that marked both its ends; the window's part without the audio.
void printBreakdown(const std::vector<RunResult>& results) {
    std::printf("\nstart-up breakdown (medians):\n");
    for (const Part& part : Parts) {
        std::vector<double> spans;
        for (const RunResult& result : results)
            if (const auto span = spanOf(result.marksMs, part.from, part.to))
                spans.push_back(*span - spanOf(result.marksMs, part.exceptFrom, part.exceptTo).value_or(0.0));
        if (spans.empty())
            std::printf("  %-18s not marked\n", part.name);
        else
            std::printf("  %-18s %7.1f ms\n", part.name, median(spans));
    }
}

void printSummary(const std::vector<RunResult>& results) {
    std::vector<double> mapped, painted, resident;
    for (const RunResult& result : results) {
        mapped.push_back(result.mappedMs);
        painted.push_back(result.paintedMs);
        resident.push_back(result.residentMb);
    }
    std::printf("\n%zu runs after one warm-up run:\n", results.size());
    printTimes("window mapped", mapped);
    printTimes("window painted", painted);
    std::printf("%-16s median %7.1f MB (VmRSS %lld s after start)\n", "resident memory", median(resident),
                static_cast<long long>(MemoryProbeDelay.count()));
    printBreakdown(results);
}
}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 2 ? std::atoi(argv[2]) : DefaultRuns;
    if (argc < 2 || runs < 1) {
        std::fprintf(stderr, "usage: %s <path to Zarno> [runs, default %d]\n", argv[0], DefaultRuns);
        return 2;
    }
    const fs::path executable = fs::absolute(argv[1]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the X display named by DISPLAY\n");
        return 1;
    }
    XSetErrorHandler(ignoreXError);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    std::vector<RunResult> results;
    for (int run = 0; run <= runs; ++run) {
        const std::optional<RunResult> result = measureRun(display, executable);
        if (!result) {
            std::fprintf(stderr, "run %d: no main window was mapped and drawn within %lld s\n", run,
                         static_cast<long long>(WindowTimeout.count()));
            return 1;
        }
        if (run == 0)
            continue;  // the warm-up run
        std::printf("run %2d: mapped %7.1f ms   painted %7.1f ms   resident %6.1f MB\n", run, result->mappedMs,
                    result->paintedMs, result->residentMb);
        results.push_back(*result);
    }
    printSummary(results);
    XCloseDisplay(display);
    return 0;
}
