// Loaded with LD_PRELOAD into a process that replaces a file: the process kills itself at its
// first rename, the moment after a replace's temporary file got its name and before it took the
// place of the old file.
#include <csignal>

extern "C" {
int rename(const char*, const char*) { return std::raise(SIGKILL); }
int renameat(int, const char*, int, const char*) { return std::raise(SIGKILL); }
int renameat2(int, const char*, int, const char*, unsigned int) { return std::raise(SIGKILL); }
}
