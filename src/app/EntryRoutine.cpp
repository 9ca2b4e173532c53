#include "EntryRoutine.h"

#include "INI.h"
#include "MainWindowLifecycle.h"
#include "ProgramFolder.h"
#include "ProgramName.h"
#include "ShellTexts.h"
#include "SingleInstance.h"
#include "WindowPlacement.h"
#include "frmMainCentr.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QScreen>
#include <QThread>

namespace {
int screenDotsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchX()) : RequiredDotsPerInch;
}

void tell(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, ProgramName, text, QMessageBox::Ok);
    box.exec();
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
    if (placement.state == 0)
        placement.ApplyRectangle(window);
}

EntryResult RunEntryRoutine() {
    EntryResult result;
    const int dotsPerInch = screenDotsPerInch();
    if (dotsPerInch != RequiredDotsPerInch) {
        tell(ShellTexts::UnsupportedResolution(dotsPerInch));
        return result;
    }
    auto instance = std::make_unique<SingleInstance>(ProgramFolder::Path());
    if (!instance->IsFirst()) {
        tell(ShellTexts::AlreadyRunning);
        return result;
    }

    auto window = std::make_unique<frmMainCentr>();
    if (!window->Lifecycle().Form_Load())
        return result;
    QObject::connect(window.get(), &frmMainCentr::Ended, [] { QCoreApplication::exit(0); });
    ShowMainWindow(*window);
    window->state.TaskbarCreatedMessage = QEvent::registerEventType();

    result.window = std::move(window);
    result.instance = std::move(instance);
    return result;
}
