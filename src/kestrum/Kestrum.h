#pragma once
// Kestrum: the remote-control client library, shipped as PlugIns/libKestrum.so and loaded by the
// player at run time. It connects to a remote-control daemon speaking the LIRC broadcast protocol
// over TCP and reports the name of every button the daemon announces.
//
// Threading: ShowTcp and UnTcp are called on the thread that owns the hooked object (the player's
// UI thread). Data arriving on the connection is announced to that object as a posted QEvent of
// type KestrumArrivalEvent; the library filters the event on the object, reads what has arrived
// (at most 64 KiB), takes its first usable line (at most 1024 bytes) and calls the callback there,
// once per arrival. The callback may run the event loop itself;
// further arrivals then reach it nested. One connection per process; nothing is locked.
//
// Types: `window` is the QObject of the widget to hook; the port is a 32-bit integer passed by address; the host is NUL-terminated 8-bit text (a
// host name or a dotted IPv4 address); the callback receives the button name as 8-bit text by
// address: `name` points at `length` bytes followed by a NUL, valid only during the call. No
// memory changes owner between the library and its caller.

#include <cstdint>

class QObject;

#if defined(KESTRUM_BUILDING)
#define KESTRUM_EXPORT __attribute__((visibility("default")))
#else
#define KESTRUM_EXPORT
#endif

// The private event type posted to the hooked object when daemon data arrives.
inline constexpr int KestrumArrivalEvent = 9172;

// Receives one button name (possibly empty); see the type mapping above.
using KestrumButtonCallback = void (*)(const char* name, int32_t length);

extern "C" {

// Connects to the daemon at host:port and hooks window: 1 connected, 0 not (unreachable daemon, or
// a failed set-up, which beeps), 2 nothing done because this window's connection is already open.
KESTRUM_EXPORT int32_t ShowTcp(QObject* window, const int32_t* port, const char* host,
                               KestrumButtonCallback callback);

// Unhooks the window, closes the connection and forgets the callback; harmless when nothing is open.
KESTRUM_EXPORT void UnTcp();
}

// Function-pointer types for a caller that resolves the two exports at run time.
using ShowTcpFunction = decltype(&ShowTcp);
using UnTcpFunction = decltype(&UnTcp);
