#pragma once
// Qt runs helper threads of its own: the session bus's connection, the pool its image conversions
// use, the X event reader, the file dialogs' folder reader, and in test programs QtTest's
// watchdog. At exit each is stopped by a destructor whose wait returns when the thread has
// finished its work, before the thread has run its exit handlers; one of them frees the thread's
// Qt thread data, but only while Qt Core's thread-data key still exists, and a later static
// destructor of Qt Core deletes that key. A thread slow to reach its handlers leaves its thread
// data behind, which a leak checker reports at random. The wait registered here closes that gap.

#include <array>
#include <string_view>

// The threads' names, as the kernel keeps them (their first 15 characters).
inline constexpr std::array<std::string_view, 5> QtHelperThreadNames{
    "QDBusConnection", "Thread (pooled)", "QXcbEventQueue", "QFileInfoGather", "QtTest Watchdog"};

// Whether a thread of one of those names runs in this process.
bool QtHelperThreadRuns();

// Registers, with atexit, a wait of at most a second until none of those threads is left.
// Called before Qt starts any of them (at the start of main): the wait then runs after the
// destructors that stop them, registered at their first use or run before main returns, and
// before Qt Core's, registered when the library was loaded.
void AwaitQtHelperThreadsAtExit();
