#pragma once
// What a playlist row is wherever the program reads or marks one: its columns, its two row
// images, the list's settings section, and the move of the current-row mark.

#include <QString>
#include <cstdint>

class ucHyperListNG;

namespace PlaylistRow {

// The columns of a row.
enum Column : int32_t { TitleColumn = 0, ArtistColumn = 1, DurationColumn = 2, PathColumn = 3 };
// The row images: every row shows the ordinary one, the current track's row the other.
enum Image : int32_t { OrdinaryImage = 0, CurrentImage = 1 };
// The settings section of the list's own keys (its colours, its look, the last open folder).
inline const QString SettingsSection = QStringLiteral("x_list");

// Moves the current-row image from row `current` (when it is a row) to `row` and makes `row`
// current; both rows are redrawn.
void MarkCurrent(ucHyperListNG& list, int32_t& current, int32_t row);

}  // namespace PlaylistRow
