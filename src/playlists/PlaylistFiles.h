#pragma once
// Where a playlist tab keeps its rows: one file per caption in the play-list folder. A caption
// comes from the settings file, which a user may edit by hand, so it is only ever turned into a
// path after it has been checked to name a plain file inside that folder.

#include <QString>

namespace PlaylistFiles {

// Caption used when a stored caption is missing or unusable.
inline constexpr auto DefaultCaption = "Defolt List";

// Whether `caption` names a plain file in the play-list folder: not empty, not "." or "..", no
// slash or backslash, none of : * ? " < > |, no control character.
bool IsSafeCaption(const QString& caption);
// `caption` made safe: every forbidden character becomes "_"; an empty, "." or ".." caption
// becomes DefaultCaption.
QString SafeCaption(const QString& caption);
// The playlist file of `caption`: <play-list folder>/<caption>.datl; empty text when the caption
// is not safe, so no file outside the folder is ever read, written or deleted.
QString PathOf(const QString& caption);

}  // namespace PlaylistFiles
