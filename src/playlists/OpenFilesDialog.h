#pragma once
// The multi-select open-files dialog and the filter of the toolbar's "Открыть файл(ы)".

#include <QString>

class QWidget;

// The filter of "Открыть файл(ы)": every supported type first, then one entry per type.
extern const QString SupportedFilesFilter;

// Shows the modal open-files dialog owned by `owner`. `filter` is written as
// "description|patterns|description|patterns", where ":" separates like "|" and ";" separates
// patterns. Several chosen files come back as full paths each followed by CR LF; a single file as
// its path without CR LF; a cancelled dialog as empty text.
QString ShowOpenFilesDialog(QWidget* owner, const QString& filter, const QString& initialFolder,
                            const QString& title);
