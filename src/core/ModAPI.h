#pragma once
// Path and file routines shared by the playlist and track-information code. Paths use the
// platform's separator ("/" here); every routine splits and joins on it. The routines that ask
// the user (the trash, the colour dialog) are in ModAPIDialogs.h.

#include <QString>

namespace ModAPI {

// The platform's path separator.
inline constexpr QChar Separator = QLatin1Char('/');

// The text after the last separator (the whole path when there is none).
QString FileNamePart(const QString& path);
// The path without its last part; the trailing separator stays.
QString FolderPart(const QString& path);
// The second-to-last part (the name of the folder holding the file); empty when the path has
// fewer than three parts ("/a/x.mp3" has three: "", "a" and "x.mp3", so it gives "a").
QString ParentFolderName(const QString& path);
// The path with a separator appended unless it already ends with one.
QString WithTrailingSlash(const QString& path);
// The text after the last ".", in lower case (the whole path in lower case when there is no ".").
// A dot in a folder name counts too: "/a.b/README" gives "b/readme", which matches no extension.
QString ExtensionLower(const QString& path);
// The last element of `text` split at `separator`; empty text on any error (empty separator).
QString LastPart(const QString& text, const QString& separator);

// True when something exists at the path.
bool FileExists(const QString& path);
// True when the file cannot be had for exclusive use: this program holds it open for playback
// (a FileShareLock) or another process holds a flock() or POSIX record lock on it. False
// otherwise, also for a missing file or one that cannot be opened. Never waits.
bool IsFileLocked(const QString& path);

// The whole content of a file as text in the system's 8-bit encoding; empty on any error.
QString ReadTextFile(const QString& path);

}  // namespace ModAPI
