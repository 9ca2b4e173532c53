#pragma once
// The album picture of the loaded track as a file the desktop's media controls can show: the
// picture goes over the bus as a file URL, never as data. One picture is kept, in
// $XDG_CACHE_HOME/zarno/art, named by a hash of the track's path; the pictures of earlier tracks
// are removed when a new one is written. Written atomically, so a reader never sees half a file.

#include <QImage>
#include <QString>

namespace ArtCache {

// The file URL of `picture` stored for the track at `trackPath`; empty when the picture is null
// or cannot be written (the desktop then shows no picture). Pictures of other tracks are removed.
QString Store(const QString& trackPath, const QImage& picture);
// The folder the pictures are kept in.
QString Folder();

}  // namespace ArtCache
