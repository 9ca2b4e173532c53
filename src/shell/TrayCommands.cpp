/*
 * Turns clicks on the tray icon and choices from its menu into calls of the Host callbacks,
 * keeping no playback state of its own. SysTray's signals arrive in dblClick and mouseUp; a right
 * click opens the menu, whose choices come back through SubMnuSystray_Click. Playback commands go
 * out as key names, window commands as callbacks of their own.
 */
#include "TrayCommands.h"

#include "PlaybackController.h"
#include "SysTray.h"

#include <QCursor>
#include <QMenu>

TrayCommands::TrayCommands(SysTray& tray, QWidget& menuParent, Host host)
    : tray_(tray), host_(std::move(host)), menu_(new QMenu(&menuParent)) {
    menu_->setObjectName(QStringLiteral("MenuSystray"));
    const QString captions[EntryCount] = {QStringLiteral("Окно"), {}, QStringLiteral("<<"), QStringLiteral("Play"),
                                          QStringLiteral(">>"), {}, QStringLiteral("Выход")};
    // An empty caption makes a separator, as for entries 1 and 5, so the order of the captions
    // must match Entry.
    for (int entry = 0; entry < EntryCount; ++entry) {
        entries_[entry] = captions[entry].isEmpty() ? menu_->addSeparator() : menu_->addAction(captions[entry]);
        connect(entries_[entry], &QAction::triggered, this, [this, entry] { SubMnuSystray_Click(entry); });
    }
    connect(&tray_, &SysTray::DblClick, this, &TrayCommands::dblClick);
    connect(&tray_, &SysTray::MouseUp, this, &TrayCommands::mouseUp);
}

void TrayCommands::dblClick(int) { host_.KeyClick(QStringLiteral("Space")); }

void TrayCommands::mouseUp(int button) {
    switch (button) {
    case SysTray::Left:
        host_.FocusWheel();
        host_.KeyClick(QStringLiteral("S"));
        host_.KeyClick(QStringLiteral("W"));
        break;
    case SysTray::Right: {
        const int state = host_.ChannelState();
        // Stopped and other states leave the caption as it was: after a right click while playing,
        // it still reads "Pause" once playback has stopped.
        if (state == PlaybackController::Playing)
            entries_[PlayPause]->setText(QStringLiteral("Pause"));
        else if (state == PlaybackController::Paused)
            entries_[PlayPause]->setText(QStringLiteral("Play"));
        menu_->popup(QCursor::pos());
        break;
    }
    case SysTray::Middle: host_.ShowMainWindow(); break;
    default: break;
    }
}

void TrayCommands::SubMnuSystray_Click(int entry) {
    host_.FocusWheel();
    switch (entry) {
    case Window: host_.ShowMainWindow(); break;
    case Previous: host_.KeyClick(QStringLiteral("A")); break;
    case PlayPause: host_.KeyClick(QStringLiteral("Space")); break;
    case Next: host_.KeyClick(QStringLiteral("D")); break;
    case Exit: host_.CloseAllWindows(); break;
    default: break;
    }
}
