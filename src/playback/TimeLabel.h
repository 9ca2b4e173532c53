#pragma once
// The time label's text: whole minutes, unpadded, a colon and two-digit seconds (7 s is "0:07",
// 3700 s is "61:40").

#include <QString>

#include <cstdint>

inline QString TimeLabelText(int64_t seconds) {
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
