/*
 * Builds menu entries that each carry a command number and send it to the window when chosen.
 * addCommand makes every entry, and the constructor keeps the ones whose enabled state ShowAt
 * later sets. AppendProgramCommands adds its entries anew at each call, so it is meant to run
 * once.
 */
#include "SystemMenu.h"

#include "ShellTexts.h"
#include "SystemCommand.h"

#include <QCoreApplication>

QEvent::Type SystemCommandEvent::EventType() {
    // The static registers the number on the first call only; a new number per call would keep the
    // hook from recognising the event.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

SystemMenu::SystemMenu(QWidget* window) : QMenu(window), window_(window) {
    restore_ = addCommand(QStringLiteral("Восстановить"), SystemCommand::Restore);
    move_ = addCommand(QStringLiteral("Переместить"), SystemCommand::Move);
    size_ = addCommand(QStringLiteral("Размер"), SystemCommand::Size);
    minimize_ = addCommand(QStringLiteral("Свернуть"), SystemCommand::Minimize);
    maximize_ = addCommand(QStringLiteral("Развернуть"), SystemCommand::Maximize);
    addSeparator();
    QAction* close = addCommand(QStringLiteral("Закрыть"), SystemCommand::Close);
    close->setShortcut(QKeySequence(QStringLiteral("Alt+F4")));
}

void SystemMenu::AppendProgramCommands() {
    addSeparator();
    addCommand(ShellTexts::MenuToTaskbar, SystemCommand::ToTaskbar);
    addCommand(ShellTexts::MenuToTray, SystemCommand::ToTray);
    addSeparator();
    addCommand(ShellTexts::MenuAbout, SystemCommand::About);
}

void SystemMenu::ShowAt(const QPoint& where) {
    const Qt::WindowStates state = window_->windowState();
    // A maximised window, for example, can be restored or minimised, but not moved, sized or
    // maximised again.
    const bool normal = !(state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    restore_->setEnabled(!normal);
    move_->setEnabled(normal);
    size_->setEnabled(normal);
    minimize_->setEnabled(!(state & Qt::WindowMinimized));
    maximize_->setEnabled(!(state & Qt::WindowMaximized));
    popup(where);
}

QAction* SystemMenu::addCommand(const QString& caption, int command) {
    QAction* action = addAction(caption);
    connect(action, &QAction::triggered, this, [this, command] {
        // sendEvent delivers before it returns and takes no ownership, so the event can live on
        // the stack.
        SystemCommandEvent event(command);
        QCoreApplication::sendEvent(window_, &event);
    });
    return action;
}
