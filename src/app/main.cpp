#include "EntryRoutine.h"
#include "MainWindowLifecycle.h"
#include "OrderlyEnd.h"
#include "ProgramLog.h"
#include "ProgramName.h"
#include "TrayAndMiniPlayer.h"
#include "XWaylandChoice.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    XWaylandChoice::PreferXcbOnWayland();
    OrderlyEnd::HoldSignals();
    QApplication app(argc, argv);
    QApplication::setApplicationName(ProgramName);
    ProgramLog::Install();
    EntryResult start = RunEntryRoutine();
    // A close that arrives while the window is being shown runs to its end before the event
    // loop exists, and its request to end the loop would be lost: the program has ended then.
    if (!start.window || start.window->Lifecycle().Closing())
        return 0;
    OrderlyEnd::Install([window = start.window.get()] { window->HideAway().CloseAllWindows(); });
    return QApplication::exec();
}
