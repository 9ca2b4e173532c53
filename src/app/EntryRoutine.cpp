/*
 * Carries a start from the command line to a shown main window, or ends it early. When only paths
 * are given and another copy runs, they can be sent to it without building a window. Otherwise the
 * screen is checked, the instance lock taken, the window loaded and shown, and window and lock go
 * to the caller together. Lock and hand-over both use the folder from instanceFolder, so they must
 * keep agreeing on it.
 */
#include "EntryRoutine.h"

#include "DesktopControls.h"
#include "FileHandOver.h"
#include "INI.h"
#include "MainWindowLifecycle.h"
#include "ProgramFolder.h"
#include "ProgramName.h"
#include "ShellTexts.h"
#include "SingleInstance.h"
#include "StartTrace.h"
#include "WindowPlacement.h"
#include "frmMainCentr.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QEvent>
#include <QMessageBox>
#include <QScreen>
#include <QThread>

#include <algorithm>

namespace {
int screenDotsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the required value itself is returned, so the check passes; 95.6
    // rounds to 96 and passes too.
    return screen ? qRound(screen->logicalDotsPerInchX()) : RequiredDotsPerInch;
}

void tell(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, ProgramName, text, QMessageBox::Ok);
    box.exec();
}

// The folder the single-instance lock is held on: the program folder of a portable copy; for an
// installed copy the user's own settings folder, so every user of the machine runs one copy.
QString instanceFolder() {
    if (ProgramFolder::IsPortable())
        return ProgramFolder::Path();
    QDir().mkpath(ProgramFolder::DataFolder());
    return ProgramFolder::DataFolder();
}
}  // namespace

void ShowMainWindow(frmMainCentr& window) {
    const WindowPlacement placement = [] {
        INI::Group settings(ProgramFolder::SettingsPath());
        return WindowPlacement::Read(ProgramFolder::SettingsPath());
    }();
    placement.ApplyRectangle(window);
    placement.ApplyState(window);
    QThread::msleep(6);
    window.show();
    // The window manager adds its frame only once the window is mapped; the stored rectangle
    // is the outer one, so the inner size is corrected once the frame is known.
    QCoreApplication::processEvents();
    // Only for state 0: in another state the rectangle is not set again on the shown window.
    if (placement.state == 0)
        placement.ApplyRectangle(window);
}

QStringList GivenPaths(const QStringList& arguments) {
    QStringList paths;
    for (const QString& argument : arguments)
        if (!argument.isEmpty())
            paths << QFileInfo(argument).absoluteFilePath();
    return paths;
}

// `a.mp3 -x` gives false, as does no argument at all; an empty argument passes here and is dropped
// by GivenPaths.
bool OnlyPathsGiven(int argc, char* argv[]) {
    return argc > 1 && std::none_of(argv + 1, argv + argc, [](const char* argument) { return argument[0] == '-'; });
}

// The instance object is a temporary, gone when this returns, so the answer holds only for that
// moment; RunEntryRoutine asks again and keeps its own.
bool AnotherCopyRuns() { return !SingleInstance(instanceFolder()).IsFirst(); }

int HandOverToRunningCopy(int argc, char* argv[]) {
    {
        // Scoped because Qt allows one application object at a time: this one must be gone before
        // the QApplication below.
        const QCoreApplication handing(argc, argv);
        const QStringList files = GivenPaths(QCoreApplication::arguments().mid(1));
        if (!files.isEmpty() && FileHandOver::Send(instanceFolder(), files))
            return 0;
    }
    const QApplication telling(argc, argv);
    tell(ShellTexts::AlreadyRunning);
    return 0;
}

EntryResult RunEntryRoutine(const QStringList& files) {
    EntryResult result;
    const int dotsPerInch = screenDotsPerInch();
    if (dotsPerInch != RequiredDotsPerInch) {
        tell(ShellTexts::UnsupportedResolution(dotsPerInch));
        return result;
    }
    const QString lockFolder = instanceFolder();
    auto instance = std::make_unique<SingleInstance>(lockFolder);
    if (!instance->IsFirst()) {
        // With no files, Send is not tried and the user is told; with files, the message comes
        // only when Send fails.
        if (files.isEmpty() || !FileHandOver::Send(lockFolder, files))
            tell(ShellTexts::AlreadyRunning);
        return result;
    }

    auto window = std::make_unique<frmMainCentr>();
    if (!window->Lifecycle().Form_Load())
        return result;
    StartTrace::Mark("window-built");
    QObject::connect(window.get(), &frmMainCentr::Ended, [] { QCoreApplication::exit(0); });
    ShowMainWindow(*window);
    StartTrace::Mark("shown");
    window->state.TaskbarCreatedMessage = QEvent::registerEventType();
    window->Desktop().Connect(lockFolder);
    if (!files.isEmpty())
        window->Desktop().AddAndPlay(files);

    result.window = std::move(window);
    result.instance = std::move(instance);
    return result;
}
