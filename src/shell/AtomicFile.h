#pragma once
// The one way this program rewrites a file the user keeps (settings, playlists, audio files that
// gain or lose a picture): the new content goes to a temporary file beside the target, is flushed
// to disk, and then renamed over the target. A crash at any moment leaves the old file or the new
// one, never a mix; a failed write leaves the old file untouched. An existing file keeps its
// permissions.

#include <QByteArray>
#include <QString>

namespace AtomicFile {

// Replaces (or creates) `path` with `content`. Returns false, with the old file untouched, when
// any step fails: the folder is missing or read-only, the existing file is read-only (this
// process may not write it, or its owner's write bit is clear, which binds root too), the disk
// is full. The folder is never created.
bool Replace(const QString& path, const QByteArray& content);

}  // namespace AtomicFile
