#pragma once
// The desktop's trash in the freedesktop.org layout that file managers share: a file moved to
// the trash lands under files/ of a trash folder, with a record under info/ that names where it
// came from and when it was deleted, so any file manager can put it back. Files on the home
// file system go to $XDG_DATA_HOME/Trash; files elsewhere to the trash folder at the top of
// their own file system ($topdir/.Trash/$uid or $topdir/.Trash-$uid).

#include <QString>

namespace DesktopTrash {

// Moves the file or folder `path` to the trash. False, with the file left where it was, when no
// trash folder on its file system can be used or the move fails.
bool Move(const QString& path);

}  // namespace DesktopTrash
