/*
 * Delegates to Qt's modal directory picker, so the caller waits until the user closes it.
 */
#include "FolderDialog.h"

#include <QDir>
#include <QFileDialog>

QString FILE_Dialog_Scan::ShowFolderDialog(QWidget* owner) {
    return QFileDialog::getExistingDirectory(owner, FolderDialogTitle, QDir::homePath(),
                                             QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly);
}
