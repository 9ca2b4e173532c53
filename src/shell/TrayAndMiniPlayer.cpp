/*
 * Moves the main window into the tray or into the panel's mini-player and brings it back. The
 * constructor wires icon clicks, a tray restart and the panel's disappearance to callbacks into
 * this object. A mini-player is held only from TreeFormStart_Click to UnloadTreeForm; outside that
 * span miniPlayer_ is null. UnloadTreeForm is the shared teardown of the ways back from the panel
 * and is also called with none open.
 */
#include "TrayAndMiniPlayer.h"

#include "MainWindowState.h"
#include "Mscloll.h"
#include "ShellTexts.h"
#include "SysTray.h"
#include "TrayCommands.h"
#include "TrayRestartWatch.h"
#include "frmMain.h"
#include "modTaskBarForm.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

TrayAndMiniPlayer::TrayAndMiniPlayer(QWidget& window, Mscloll& wheel, MainWindowState& state, Host host)
    : window_(window), wheel_(wheel), state_(state), host_(std::move(host)), tray_(new SysTray(this)),
      restartWatch_(new TrayRestartWatch(this)) {
    tray_->setObjectName(QStringLiteral("SysTray1"));
    // Members are destroyed before the QObject base deletes its children, so TrayCommands goes
    // while the SysTray it refers to still exists.
    trayCommands_ = std::make_unique<TrayCommands>(
        *tray_, window_,
        TrayCommands::Host{host_.KeyClick, host_.ChannelState, [this] { wheel_.Ficus(); }, [this] { showFromTray(); },
                           [this] { CloseAllWindows(); }});
    buildMenu();
    // The window's hook answers the restart, as it answers every notice of the desktop.
    connect(restartWatch_, &TrayRestartWatch::TrayStarted, this, [this] {
        // Zero means no event type is set, and nothing is sent. The posted event is handled later
        // from the event loop, and Qt deletes it.
        if (state_.TaskbarCreatedMessage != 0)
            QCoreApplication::postEvent(&window_, new QEvent(QEvent::Type(state_.TaskbarCreatedMessage)));
    });
    modTaskBarForm::SetPanelGoneHandler([this] {
        UnloadTreeForm();
        window_.show();
    });
}

TrayAndMiniPlayer::~TrayAndMiniPlayer() {
    // The handler captures this object, so it is cleared first: nothing after this line can call
    // back into an object being destroyed.
    modTaskBarForm::SetPanelGoneHandler({});
    UnloadTreeForm();
}

void TrayAndMiniPlayer::buildMenu() {
    menu_ = new QMenu(&window_);
    menu_->setObjectName(QStringLiteral("mnuMain"));
    QAction* show = menu_->addAction(QStringLiteral("Показать главное окно"));
    show->setObjectName(QStringLiteral("VisableCenterForm"));
    connect(show, &QAction::triggered, this, &TrayAndMiniPlayer::VisableCenterForm_Click);
    QMenu* skins = menu_->addMenu(QStringLiteral("Фон"));
    skins->setObjectName(QStringLiteral("mnuSkins"));
    const QString tints[] = {QStringLiteral("Жидкие кристаллы стандартный фон"),
                             QStringLiteral("Жидкие кристаллы желтый оттенок"),
                             QStringLiteral("Жидкие кристаллы зелёный оттенок")};
    // Each action copies its own index, 0 to 2, which FonState takes as the tint: the third entry
    // passes 2, green only.
    for (int index = 0; index < 3; ++index)
        connect(skins->addAction(tints[index]), &QAction::triggered, this, [this, index] { mnuSkin_Click(index); });
    menu_->addSeparator();
    QAction* exit = menu_->addAction(QStringLiteral("Выход"));
    exit->setObjectName(QStringLiteral("mnuExit"));
    connect(exit, &QAction::triggered, &window_, &QWidget::close);
}

void TrayAndMiniPlayer::TreeFormStart_Click() {
    if (!modTaskBarForm::TaskbarIsHorizontal()) {
        TreeFormStartIco_Click();
        return;
    }
    TreeControl::Host face{host_.KeyClick, host_.PlayPause, host_.ChannelState,
                           [this](QPoint at) { menu_->popup(at); },
                           [this] {
                               // Middle click on the face: the window's visibility flips, then the
                               // mini-player is destroyed. TreeControl queues a copy of this
                               // callback, so the face's mouse event is over before the face is
                               // deleted.
                               window_.setVisible(!window_.isVisible());
                               UnloadTreeForm();
                           }};
    miniPlayer_ = std::make_unique<frmMain>(std::move(face), state_);
    miniPlayer_->Form_Load();
    host_.SaveSelectedTab();
    tray_->AnimateWindow(window_);
}

// A desktop without a tray would leave nothing to click to come back: the window is minimised
// as usual there.
void TrayAndMiniPlayer::TreeFormStartIco_Click() {
    wheel_.Ficus();
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        window_.showMinimized();
        return;
    }
    tray_->AnimateWindow(window_);
    addTrayIcon();
}

void TrayAndMiniPlayer::addTrayIcon() { tray_->AgregarIcono(window_.windowIcon(), ShellTexts::ProductLabel); }

void TrayAndMiniPlayer::UnloadTreeForm() {
    modTaskBarForm::ReleaseTaskbar();
    if (miniPlayer_)
        miniPlayer_->close();
    miniPlayer_.reset();
}

void TrayAndMiniPlayer::VisableCenterForm_Click() {
    window_.show();
    UnloadTreeForm();
}

// Without an open mini-player the choice is dropped; it is not kept here for the next one.
void TrayAndMiniPlayer::mnuSkin_Click(int index) {
    if (miniPlayer_)
        miniPlayer_->TreeControl1->FonState(index);
}

void TrayAndMiniPlayer::OnTaskbarCreated() {
    // The window's visibility is left alone: a hidden window stays hidden, and the new icon is its
    // way back.
    UnloadTreeForm();
    tray_->QuitarIcono();
    addTrayIcon();
}

void TrayAndMiniPlayer::RemoveTrayIcon() { tray_->QuitarIcono(); }

void TrayAndMiniPlayer::showFromTray() {
    window_.show();
    window_.raise();
    window_.activateWindow();
    tray_->QuitarIcono();
}

// Every other window first (a message box's own loop ends with it), the main window last.
void TrayAndMiniPlayer::CloseAllWindows() {
    // Hidden windows and popups, such as an open menu, are passed over. The result of close() is
    // not looked at, so a window that refuses to close does not stop the others.
    for (QWidget* other : QApplication::topLevelWidgets())
        if (other != &window_ && other->isVisible() && other->windowType() != Qt::Popup)
            other->close();
    window_.close();
}
