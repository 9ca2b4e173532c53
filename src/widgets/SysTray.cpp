/*
 * Wraps a system tray icon, turning its activations into mouse signals and flying window outlines
 * to and from its place on the screen. The icon's activated signal leads to activated, which emits
 * the press and leaves the release to mouseUpOnRelease; that one may create a ReleaseWatch to
 * report it later. AnimateWindow and ActivateWindows are the two directions of the same flight,
 * and both take the tray end from GetTrayRect.
 */
#include "SysTray.h"

#include "WindowOutlineFlight.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QSystemTrayIcon>
#include <QWidget>

namespace {

QString executableName() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

QSystemTrayIcon::MessageIcon balloonIcon(int style) {
    switch (style) {
    case 1: return QSystemTrayIcon::Information;
    case 2: return QSystemTrayIcon::Warning;
    case 3: return QSystemTrayIcon::Critical;
    default: return QSystemTrayIcon::NoIcon;
    }
}

}  // namespace

namespace {

// Waits for the release of one mouse button anywhere in the application, then reports it once
// and goes; after ReleaseWaitMs it reports anyway.
class ReleaseWatch : public QObject {
    Q_OBJECT
public:
    ReleaseWatch(Qt::MouseButton button, QObject* parent) : QObject(parent), button_(button) {
        // A filter on the application object sees events for its widgets and windows alike; the
        // timer covers a release that never arrives here.
        QCoreApplication::instance()->installEventFilter(this);
        QTimer::singleShot(SysTray::ReleaseWaitMs, this, &ReleaseWatch::done);
    }

signals:
    void Released();

protected:
    // Returning false lets the release go on to its receiver. The queued call runs done only after
    // this event has been dealt with, so the filter isn't removed in the middle of its delivery.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == button_)
            QMetaObject::invokeMethod(this, &ReleaseWatch::done, Qt::QueuedConnection);
        return false;
    }

private:
    void done() {
        // One release can pass the filter several times on its way through window and widgets, and
        // the timer may fire too, but Released must go out once.
        if (finished_)
            return;
        finished_ = true;
        QCoreApplication::instance()->removeEventFilter(this);
        emit Released();
        deleteLater();
    }

    Qt::MouseButton button_;
    bool finished_ = false;
};

}  // namespace

SysTray::SysTray(QObject* parent) : QObject(parent), icon_(new QSystemTrayIcon(this)) {
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) { activated(reason); });
}

// The icon is a child object, deleted only after this body has run, so it can still be hidden
// here.
SysTray::~SysTray() { QuitarIcono(); }

void SysTray::AgregarIcono(const QIcon& icon, const QString& tooltip) {
    icon_->setIcon(icon);
    icon_->setToolTip((tooltip.isEmpty() ? executableName() : tooltip).left(TipLength));
    icon_->show();
}

void SysTray::MostrarGlobo(const QString& text, int style, const QString& title) {
    icon_->showMessage((title.isEmpty() ? executableName() : title).left(TitleLength), text.left(BalloonLength),
                       balloonIcon(style));
}

void SysTray::CambiarIcono(const QIcon& icon) { icon_->setIcon(icon); }

void SysTray::QuitarIcono() { icon_->hide(); }

bool SysTray::IconShown() const { return icon_->isVisible(); }

QString SysTray::Tooltip() const { return icon_->toolTip(); }

QRect SysTray::GetTrayRect() const {
    const QRect shown = icon_->isVisible() ? icon_->geometry() : QRect();
    if (shown.isValid())
        return shown;
    // Without a usable icon rectangle, flights use an empty one at the primary screen's
    // bottom-right corner. QRect's corner is inclusive, so a 1920 by 1080 screen at the origin
    // gives (1919, 1079), and adding one gives (1920, 1080).
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint corner = screen ? screen->geometry().bottomRight() + QPoint(1, 1) : QPoint();
    return QRect(corner, QSize(0, 0));
}

void SysTray::AnimateWindow(QWidget& form) {
    // Read before hiding, while the window still has its place on the screen.
    const QRect from = form.frameGeometry();
    form.hide();
    WindowOutlineFlight::Fly(from, GetTrayRect(), AnimationMs);
}

bool SysTray::ActivateWindows(const QString& caption) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // The title must match exactly, and dialogs, tool windows and popups are passed over; the
        // first match wins.
        if (window->windowTitle() != caption || window->windowType() != Qt::Window)
            continue;
        WindowOutlineFlight::Fly(GetTrayRect(), window->frameGeometry(), AnimationMs);
        window->showNormal();
        // Lets the pending show events be handled before the window is raised and activated.
        QCoreApplication::processEvents();
        window->raise();
        window->activateWindow();
        return true;
    }
    return false;
}

void SysTray::activated(int reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        emit MouseDown(Left);
        mouseUpOnRelease(Left, Qt::LeftButton);
        break;
    case QSystemTrayIcon::Context:
        emit MouseDown(Right);
        mouseUpOnRelease(Right, Qt::RightButton);
        break;
    case QSystemTrayIcon::MiddleClick: mouseUpOnRelease(Middle, Qt::MiddleButton); break;
    case QSystemTrayIcon::DoubleClick: emit DblClick(Left); break;
    default: break;
    }
}

// The release reaches the icon's own window through this application: it is waited for there, for
// a few seconds at most.
void SysTray::mouseUpOnRelease(int button, Qt::MouseButton mouseButton) {
    // If the button is already up there is no release left to wait for, so MouseUp follows at
    // once.
    if (!(QGuiApplication::mouseButtons() & mouseButton)) {
        emit MouseUp(button);
        return;
    }
    auto* watch = new ReleaseWatch(mouseButton, this);
    connect(watch, &ReleaseWatch::Released, this, [this, button] { emit MouseUp(button); });
}

#include "SysTray.moc"
