#pragma once
// Makes a top-level window a panel accessory on X11: frameless, above the panel and the other
// windows, on every desktop and out of the task list and the pager, while it still takes clicks
// and the keyboard. Qt's flags give the frame and the stacking (Tool, frameless, on top); the rest
// is EWMH: the states skip-taskbar, skip-pager, sticky and above, the desktop "all", and the dock
// type. Window managers keep a normal window off a panel's reserved edge (openbox lets a program
// put at most 90% of one there); a dock they leave where it is put.

class QWidget;

namespace PanelAccessory {

// Does nothing off X11. A shown window stays shown; setting the window's flags afterwards makes
// Qt write its own window type again.
void Make(QWidget& window);

}  // namespace PanelAccessory
