#pragma once
// The remote's keys in section "Kestrum" of the settings file: whether the remote is on, the
// learned button of each cell, the press delay and the daemon's address.
//
// The port and the delay are free text in the settings window. Text that is not a whole number
// falls back to the default, and the delay is kept within 0..MaxPressDelay, so a stored value can
// neither throw nor make a press wait for minutes.

#include "RemoteCells.h"

#include <QString>

#include <array>
#include <cstdint>

namespace RemoteSettings {

inline const QString Section = QStringLiteral("Kestrum");
inline const QString OnKey = QStringLiteral("ok");
inline const QString IntervalKey = QStringLiteral("Interval");
inline const QString PortKey = QStringLiteral("Port");
inline const QString HostKey = QStringLiteral("Host");

inline const QString DefaultHost = QStringLiteral("127.0.0.1");
inline constexpr int32_t DefaultPort = 8765;
inline constexpr int32_t DefaultPressDelay = 5;
// Largest delay accepted: one wait step then lasts 300 ms, a whole press delay 3.3 s.
inline constexpr int32_t MaxPressDelay = 100;

// What the dispatch works from, read by LoadRemoteSettings.
struct Values {
    std::array<QString, RemoteCells::Count> RemoteButtonNames;  // empty where nothing is learned
    int32_t PressDelay = DefaultPressDelay;                      // one wait step is 3 x this, in ms
    int32_t RemotePort = DefaultPort;
    QString RemoteHost = DefaultHost;
};

// The key of a cell: its number, "0" to "8".
QString CellKey(int cell);

// The stored text of `key`, or `defaultValue` when absent.
QString Read(const QString& key, const QString& defaultValue = QString());
// Stores `value` under `key`.
void Write(const QString& key, const QString& value);

// The cells, then "Interval", "Port" and "Host", in this order, with the safe conversions.
Values LoadRemoteSettings();
// True when "ok" is numerically 1.
bool RemoteOn();

// The port for a text: its whole number, or DefaultPort when it is not one.
int32_t PortFromText(const QString& text);
// The press delay for a text: its whole number within 0..MaxPressDelay, or DefaultPressDelay when
// it is not one.
int32_t PressDelayFromText(const QString& text);

}  // namespace RemoteSettings
