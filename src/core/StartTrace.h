#pragma once
// Moments of the program's start, for the start-up benchmark: when the environment variable
// ZARNO_START_TRACE names a file, each moment marked is appended to it as "name milliseconds",
// read from the monotonic clock the benchmark reads too. Without it a mark costs one test.

namespace StartTrace {

void Mark(const char* moment);

}  // namespace StartTrace
