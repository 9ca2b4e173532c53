#pragma once
// The player's binding of the remote client library PlugIns/libKestrum.so of the program folder.
// The library is loaded at the first call that finds it and stays loaded for the whole run: it
// holds the process's one connection. While the file is missing every call tries again and does
// nothing, so the remote is simply off.

#include "Kestrum.h"

#include <QByteArray>

#include <cstdint>

class QObject;

namespace KestrumBinding {

// The library file's name inside the program folder's PlugIns.
inline constexpr char FileName[] = "libKestrum.so";

// ShowTcp of the library: 1 connected, 2 already connected for `window`, 0 not connected or no
// library.
int32_t ShowTcp(QObject* window, int32_t port, const QByteArray& host, KestrumButtonCallback callback);
// UnTcp of the library; nothing when there is no library.
void UnTcp();

}  // namespace KestrumBinding
