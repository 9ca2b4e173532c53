#include "QtThreadsExit.h"
#include "EntryRoutine.h"
#include "MainWindowLifecycle.h"
#include "OrderlyEnd.h"
#include "ProgramLog.h"
#include "ProgramName.h"
#include "StartTrace.h"
#include "TrayAndMiniPlayer.h"
#include "X11ImageTransfer.h"
#include "XWaylandChoice.h"

#include <QApplication>
#include <QSessionManager>

int main(int argc, char* argv[]) {
    StartTrace::Mark("main");
    AwaitQtHelperThreadsAtExit();
    XWaylandChoice::PreferXcbOnWayland();
    SendWindowPixelsInRequests();
    OrderlyEnd::HoldSignals();
    if (OnlyPathsGiven(argc, argv) && AnotherCopyRuns())
        return HandOverToRunningCopy(argc, argv);
    QApplication app(argc, argv);
    StartTrace::Mark("platform");
    QApplication::setApplicationName(ProgramName);
    ProgramLog::Install();
    EntryResult start = RunEntryRoutine(GivenPaths(QCoreApplication::arguments().mid(1)));
    // A close that arrives while the window is being shown runs to its end before the event
    // loop exists, and its request to end the loop would be lost: the program has ended then.
    if (!start.window || start.window->Lifecycle().Closing())
        return 0;
    frmMainCentr* window = start.window.get();
    OrderlyEnd::Install([window] { window->HideAway().CloseAllWindows(); });
    // A logout may still be cancelled: the window stays, and what its close would save is saved.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, window,
                     [window](QSessionManager&) { window->Lifecycle().SaveForSessionEnd(); });
    return QApplication::exec();
}
