#pragma once
// The folder dialog that asks which folder to scan for music.

#include <QString>

class QWidget;

namespace FILE_Dialog_Scan {

// The dialog's title as the user sees it, the two blanks and the one at the end included.
inline const QString FolderDialogTitle =
    QStringLiteral("Выбор директории  с музыкальными файлами ");

// Asks for a folder (folders only, no button for a new folder), starting in the home folder.
// Returns the chosen folder's path, or empty text when the user cancels.
QString ShowFolderDialog(QWidget* owner);

}  // namespace FILE_Dialog_Scan
