#include "mKestrum.h"

#include "KestrumBinding.h"
#include "fKestrum.h"

#include <QEventLoop>
#include <QTimer>
#include <QWidget>

mKestrum::mKestrum(Host host) : host_(std::move(host)) {}

mKestrum::~mKestrum() {
    if (receiver_ == this) {  // destroyed without shut-down (tests do): the hook goes with it
        receiver_ = nullptr;
        KestrumBinding::UnTcp();
    }
}

void mKestrum::LoadRemoteSettings() { settings_ = RemoteSettings::LoadRemoteSettings(); }

void mKestrum::ConnectRemote() {
    if (!RemoteSettings::RemoteOn())
        return;
    LoadRemoteSettings();
    receiver_ = this;
    // The result is not looked at: an unreachable daemon or a missing library leaves the remote
    // silent until the next connection.
    KestrumBinding::ShowTcp(this, settings_.RemotePort, settings_.RemoteHost.toLocal8Bit(), &ButtonArrived);
}

void mKestrum::StopRemote() {
    ++stops_;
    if (receiver_ == this)
        receiver_ = nullptr;
    KestrumBinding::UnTcp();
}

void mKestrum::ShowRemoteSettings() {
    const QPointer<mKestrum> alive(this);
    StopRemote();
    {
        fKestrum settings(host_.window);
        settings.exec();
    }
    if (alive)
        ConnectRemote();
}

void mKestrum::ButtonArrived(const char* name, int32_t length) {
    if (receiver_ != nullptr)
        receiver_->OnRemoteButton(QString::fromLocal8Bit(name, length));
}

void mKestrum::OnRemoteButton(const QString& name) {
    // The library reports an empty name for a line without one (garbage, a short line, an
    // arrival with no data); matching it against the unlearned cells would run their commands.
    if (name.isEmpty())
        return;
    const QPointer<mKestrum> alive(this);
    for (int cell = 0; cell < RemoteCells::Count; ++cell) {
        if (name != settings_.RemoteButtonNames[cell])
            continue;
        if (pressGuard_ > 10 || pressesTaken_ == MaxPressesPerDelay)
            return;
        if (!WaitPressDelay())
            return;
        RunRemoteCommand(cell);
        if (!alive)
            return;
        pressGuard_ = 0;
    }
}

// The 11 wait steps; false when the remote was stopped or this dispatch destroyed meanwhile.
bool mKestrum::WaitPressDelay() {
    const QPointer<mKestrum> alive(this);
    const uint64_t stopsBefore = stops_;
    ++runningDelays_;
    ++pressesTaken_;
    for (pressGuard_ = 0; pressGuard_ <= 100; pressGuard_ += 10) {
        WaitOneStep();
        if (!alive)
            return false;
        if (stops_ != stopsBefore)
            break;
    }
    if (--runningDelays_ == 0)
        pressesTaken_ = 0;
    if (stops_ == stopsBefore)
        return true;
    pressGuard_ = 0;  // abandoned: the next connection takes presses again
    return false;
}

// One step of 3 x PressDelay ms with the event loop running; touches no member once it runs.
void mKestrum::WaitOneStep() const {
    QEventLoop loop;
    QTimer::singleShot(3 * settings_.PressDelay, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void mKestrum::RunRemoteCommand(int cell) {
    if (cell >= 0 && cell < RemoteCells::MaximiseCell) {
        if (host_.keyClick)
            host_.keyClick(RemoteCells::Commands[cell]);
    } else if (cell == RemoteCells::MaximiseCell && host_.window != nullptr) {
        host_.window->setWindowState(Qt::WindowMaximized);
    }
}
