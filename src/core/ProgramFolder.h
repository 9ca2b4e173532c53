#pragma once
// The program folder: everything the player reads and writes lives beside its executable
// (Data/Zarno.dati, Data/PlayList/, PlugIns/, Readme.txt).

#include <QString>

namespace ProgramFolder {

// The folder of the executable, without a trailing separator, unless UseFolder chose another.
QString Path();
// Makes every later call answer `folder` (tests give each case its own program folder).
void UseFolder(const QString& folder);

QString DataFolder();      // <program folder>/Data
QString PlayListFolder();  // <program folder>/Data/PlayList
QString SettingsPath();    // <program folder>/Data/Zarno.dati
QString ReadmePath();      // <program folder>/Readme.txt
QString PlugInsFolder();   // <program folder>/PlugIns

}  // namespace ProgramFolder
