/*
 * Appends one line per mark, closing the file each time so earlier marks survive a later crash.
 */
#include "StartTrace.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace StartTrace {

void Mark(const char* moment) {
    static const char* const path = std::getenv("ZARNO_START_TRACE");
    if (!path || !*path)
        return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (std::FILE* trace = std::fopen(path, "a")) {
        // 2 s and 500000 ns are written as 2000.500.
        std::fprintf(trace, "%s %.3f\n", moment, now.tv_sec * 1e3 + now.tv_nsec / 1e6);
        std::fclose(trace);
    }
}

}  // namespace StartTrace
