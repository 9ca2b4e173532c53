#pragma once
// How the main window sets up its playlist control at start and keeps the column widths in the
// settings file.

#include <QPixmap>
#include <QString>

class ucHyperListNG;

namespace ListControlSetup {

// Configures `list` for the playlist, in this order: report view, 8-bit text, double buffering;
// the row images (`ordinaryRow` image 0, `currentRow` image 1); four columns "." aligned left,
// as wide as "ColumnWidth" "1", "2", "3" and "04" say; header clicks reported; the themed header
// and scroll bars and the selector bar (recorded, not drawn yet); no check boxes; text and background colours from
// "x_list" "LISTCOLT" and "LISTCOLF"; selection hidden without the focus, whole-row selection,
// dragging and dropping on. A stored value that is not a number counts as its default.
void SetUp(ucHyperListNG& list, const QString& settingsFile, const QPixmap& ordinaryRow, const QPixmap& currentRow);

// Writes the widths of the four columns to "ColumnWidth" "1", "2", "3" and "04", in that order.
void SaveColumnWidths(ucHyperListNG& list, const QString& settingsFile);

}  // namespace ListControlSetup
