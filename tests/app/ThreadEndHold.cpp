// Preloaded into a program to make a race at its exit certain. The thread named in
// THREAD_HOLD_NAME, one of Qt's helper threads, is held at its very end, after the destructor that
// stops it has stopped waiting for it and before its exit handlers run, until Qt Core deletes its
// thread-data key (300 ms at most). The file THREAD_HOLD_REPORT gets "holding" as the hold starts
// and "outlived" when Qt Core deleted the key while the held thread was still there: its thread
// data could no longer be freed.

#include <dlfcn.h>
#include <pthread.h>
#include <sys/prctl.h>

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>
#include <thread>

namespace {

std::atomic<bool> qtKeyKnown{false};
pthread_key_t qtKey;
std::atomic<bool> holding{false};
std::atomic<bool> released{false};

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void report(const char* line) {
    if (const char* path = std::getenv("THREAD_HOLD_REPORT"))
        std::ofstream(path, std::ios::app) << line << '\n';
}

// Compared as the kernel keeps the name: its first 15 characters.
bool heldName(const char* name) {
    const char* held = std::getenv("THREAD_HOLD_NAME");
    return held && std::string_view(name).substr(0, 15) == held;
}

// Destroyed with the thread's other thread_local objects, which the C library destroys before it
// runs the exit handlers of thread keys.
struct HoldAtThreadEnd {
    ~HoldAtThreadEnd() {
        report("holding");
        holding = true;
        using namespace std::chrono_literals;
        const auto deadline = std::chrono::steady_clock::now() + 300ms;
        while (!released && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        holding = false;
    }
};

}  // namespace

// Qt names a thread from inside it as the thread starts.
extern "C" int prctl(int option, ...) {
    va_list list;
    va_start(list, option);
    unsigned long arguments[4];
    for (unsigned long& argument : arguments)
        argument = va_arg(list, unsigned long);
    va_end(list);
    if (option == PR_SET_NAME && heldName(reinterpret_cast<const char*>(arguments[0]))) {
        static thread_local HoldAtThreadEnd hold;
        (void)hold;
    }
    static const auto real = next<int (*)(int, unsigned long, unsigned long, unsigned long, unsigned long)>("prctl");
    return real(option, arguments[0], arguments[1], arguments[2], arguments[3]);
}

extern "C" int pthread_key_create(pthread_key_t* key, void (*destructor)(void*)) {
    static const auto real = next<int (*)(pthread_key_t*, void (*)(void*))>("pthread_key_create");
    const int result = real(key, destructor);
    Dl_info owner{};
    if (result == 0 && destructor && dladdr(reinterpret_cast<void*>(destructor), &owner) && owner.dli_fname &&
        std::strstr(owner.dli_fname, "libQt6Core")) {
        qtKey = *key;
        qtKeyKnown = true;
    }
    return result;
}

extern "C" int pthread_key_delete(pthread_key_t key) {
    static const auto real = next<int (*)(pthread_key_t)>("pthread_key_delete");
    if (qtKeyKnown && key == qtKey) {
        if (holding)
            report("outlived");
        released = true;
    }
    return real(key);
}
