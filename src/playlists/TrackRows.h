#pragma once
// How an audio file becomes a playlist row: title (the file name when the file has none),
// artist, duration text and full path.

#include <QString>

#include <cstdint>

class ucHyperListNG;

namespace TrackRows {

// The duration column's text: whole minutes, ":", the remaining seconds as two digits, both
// truncated toward zero with the sign of `seconds` (65 gives "1:05", -1 gives "0:-01").
QString DurationText(int64_t seconds);
// Appends the row of the file `path` to `list` at `row` (the list's row count). A file no decoder
// opens is still listed: its file name as title and the duration "0:-01".
void AddTrackRow(ucHyperListNG& list, int32_t row, const QString& path);

}  // namespace TrackRows
