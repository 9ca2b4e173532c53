#pragma once
// The one way this program rewrites a file the user keeps (settings, playlists, audio files that
// gain or lose a picture): the new content goes to a temporary file beside the target, is synced
// to disk, and then renamed over the target. A crash at any moment leaves the old file or the new
// one, never a mix; a failed write leaves the old file untouched. An existing file keeps its
// permissions. The temporary file is written unnamed (Linux O_TMPFILE) and gets its name,
// ".<file>.zarno-" and six random characters, only just before the rename, so a crash while writing leaves nothing;
// on file systems without O_TMPFILE it is named from the start. A leftover of an interrupted
// replace is removed by the next replace of the same file.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace AtomicFile {

// Replaces (or creates) `path` with `content`. Returns false, with the old file untouched, when
// any step fails: the folder is missing or read-only, the existing file is read-only (this
// process may not write it, or its owner's write bit is clear, which binds root too), the disk
// is full. The folder is never created.
bool Replace(const QString& path, const QByteArray& content);

// Removes from `folder`, a folder of the program's own, what interrupted replaces of its files
// left: the temporary files of files ending in one of `suffixes` (without the dot), in this
// module's naming and in the naming of earlier versions ("<file>." and six random characters).
void RemoveLeftovers(const QString& folder, const QStringList& suffixes);

}  // namespace AtomicFile
