#pragma once
// The program folder: everything the player reads and writes lives beside its executable
// (Data/Zarno.dati, Data/PlayList/, PlugIns/, Readme.txt).
//
// A program folder that `cmake --install` put in place (it holds the marker file ".installed"),
// or that the user cannot write and that holds no Data folder yet (a read-only mount), is an
// installed copy: its settings then go to $XDG_CONFIG_HOME/zarno and its playlists to
// $XDG_DATA_HOME/zarno/PlayList, in the same file formats. The marker keeps root, who may write
// anywhere, from making an installed folder portable for every user. A portable folder that
// already has its Data folder stays portable even when it became read-only, so a failed save is
// told rather than silently written elsewhere.

#include <QString>

namespace ProgramFolder {

// The folder of the executable, without a trailing separator, unless UseFolder chose another.
QString Path();
// Makes every later call answer `folder` (tests give each case its own program folder).
void UseFolder(const QString& folder);
// Whether the settings and playlists live in the program folder (else in the user's folders).
bool IsPortable();
// The name of the file that marks an installed program folder.
inline constexpr const char* InstalledMarker = ".installed";

QString DataFolder();      // <program folder>/Data, or $XDG_CONFIG_HOME/zarno
QString PlayListFolder();  // <program folder>/Data/PlayList, or $XDG_DATA_HOME/zarno/PlayList
QString SettingsPath();    // <data folder>/Zarno.dati
QString ReadmePath();      // <program folder>/Readme.txt
QString PlugInsFolder();   // <program folder>/PlugIns

}  // namespace ProgramFolder
