#pragma once
// The open dialogs' filter conversion and the single-file open dialog: a filter written as
// "description|patterns|description|patterns" (":" separates like "|", patterns separated by
// ";"), an initial folder and a title in; the chosen path, or empty text when the dialog is
// cancelled, out.

#include <QString>
#include <QStringList>

class QWidget;

// The filter list of both open dialogs: one "description (patterns)" entry per pair of `filter`,
// split at every "|" and every ":". Each pattern also appears in lower and upper case, so "*.JPG"
// finds "photo.jpg" on a case-sensitive disk.
QStringList OpenFileNameFilters(const QString& filter);
// Shows the modal open dialog owned by `owner`, for one existing file or for several; the chosen
// files' full paths, none when the dialog is cancelled.
QStringList ShowOpenDialog(QWidget* owner, const QString& filter, const QString& initialFolder, const QString& title,
                           bool severalFiles);
// Shows the modal open-file dialog owned by `owner`; the chosen file's full path, or empty text.
QString ShowOpenFileDialog(QWidget* owner, const QString& filter, const QString& initialFolder,
                           const QString& title);
