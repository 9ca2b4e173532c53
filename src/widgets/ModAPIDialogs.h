#pragma once
// The shared file and colour routines that ask the user through a dialog.

#include <QString>

class QWidget;

namespace ModAPI {

// Moves the file to the desktop trash (DesktopTrash.h; undo stays possible). With `confirm` the user is asked
// first; a "no" leaves the file and returns false. `silent` is accepted for callers that ask
// for no progress display (none is shown either way). True when the file went to the trash.
bool RecycleFile(const QString& path, bool confirm, bool silent);
// How a move to the trash ended.
enum class Recycling { Done, Declined, Failed };
// RecycleFile telling a "no" from a failure (a missing file, a file system without a trash
// folder the user may write, no permission).
Recycling MoveToTrash(const QString& path, bool confirm);

// Shows the colour dialog at `initialColor` (0x00BBGGRR) with the sixteen classic console
// colours in the custom slots. Returns the chosen colour as 0x00BBGGRR, or -1 when cancelled.
// `full` asks for the custom-colour part to be open; Qt's dialog always shows it.
long PickColor(QWidget* owner, long initialColor, bool full);

}  // namespace ModAPI
