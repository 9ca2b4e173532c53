#pragma once
// The program folder: everything the player reads and writes lives beside its executable
// (Data/Zarno.dati, Data/PlayList/, PlugIns/, Readme.txt).
//
// A program folder the user cannot write and that holds no Data folder yet is an installed copy
// (a system prefix, a read-only mount): its settings then go to $XDG_CONFIG_HOME/zarno and its
// playlists to $XDG_DATA_HOME/zarno/PlayList, in the same file formats. A portable folder that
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

QString DataFolder();      // <program folder>/Data, or $XDG_CONFIG_HOME/zarno
QString PlayListFolder();  // <program folder>/Data/PlayList, or $XDG_DATA_HOME/zarno/PlayList
QString SettingsPath();    // <data folder>/Zarno.dati
QString ReadmePath();      // <program folder>/Readme.txt
QString PlugInsFolder();   // <program folder>/PlugIns

}  // namespace ProgramFolder
