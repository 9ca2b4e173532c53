#pragma once
// Qt D-Bus keeps the session connection on a thread of its own, named "QDBusConnection", which
// its static destructor stops at exit. The destructor's wait returns when the thread has finished
// its work, before the thread has run its exit handlers; one of them frees the thread's Qt thread
// data, but only while Qt Core's thread-data key still exists, and a later static destructor of
// Qt Core deletes that key. A thread slow to reach its handlers leaves its thread data behind,
// which a leak checker reports at random. The wait registered here closes that gap.

// The thread's name, as the kernel keeps it (15 characters at most).
inline constexpr char BusThreadName[] = "QDBusConnection";

// Whether a thread of that name runs in this process.
bool BusThreadRuns();

// Registers, with atexit, a wait of at most a second until no thread of that name is left.
// Called before anything opens the bus (at the start of main): the wait then runs after the
// bus's static destructor, registered at its first use, and before Qt Core's, registered when
// the library was loaded.
void AwaitBusThreadAtExit();
