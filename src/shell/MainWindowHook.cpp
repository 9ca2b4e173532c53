/*
 * Watches the window's events and answers some by calling the window's own methods. Returning true
 * ends an event here; returning false passes it on to the window. The filter acts only between
 * Install and Remove.
 */
#include "MainWindowHook.h"

#include "SystemCommand.h"
#include "frmMainCentr.h"

MainWindowHook::MainWindowHook(frmMainCentr& window) : QObject(&window), window_(window) {}

void MainWindowHook::Install() {
    window_.setMinimumSize(MinimumWidth, MinimumHeight);
    window_.installEventFilter(this);
    installed_ = true;
}

void MainWindowHook::Remove() {
    window_.removeEventFilter(this);
    installed_ = false;
}

bool MainWindowHook::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_)
        return false;
    const int taskbarCreated = window_.state.TaskbarCreatedMessage;
    // A stored number of 0 means no event is reserved, so nothing is compared with it.
    if (taskbarCreated != 0 && event->type() == taskbarCreated) {
        window_.OnTaskbarCreated();
        return true;
    }
    if (event->type() == SystemCommandEvent::EventType())
        return handleSystemCommand(static_cast<SystemCommandEvent*>(event)->Command());
    return false;
}

bool MainWindowHook::handleSystemCommand(int command) {
    switch (command) {
    case SystemCommand::ToTray:
        window_.TreeFormStartIco_Click();
        return true;
    case SystemCommand::About:
        window_.ShowAboutMessage();
        return true;
    case SystemCommand::ToTaskbar:
        window_.TreeFormStart_Click();
        return true;
    // The system's own commands, such as Close, land here and stay with the window.
    default:
        return false;
    }
}
