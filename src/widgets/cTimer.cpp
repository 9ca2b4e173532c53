#include "cTimer.h"

#include "ITimer.h"

namespace {
// The shortest period the timer runs at; shorter requests would keep the event loop busy.
constexpr int MinimumInterval = 10;
}  // namespace

cTimer::cTimer() {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
}

cTimer::~cTimer() {
    TmrStop();
}

bool cTimer::TmrStart(ITimer* Owner, int nInterval, int lTimerID) {
    if (timer_.isActive() || !Owner)
        return false;
    owner_ = Owner;
    timerId_ = lTimerID;
    started_.start();
    timer_.start(qMax(nInterval, MinimumInterval));
    return true;
}

bool cTimer::TmrStop() {
    timer_.stop();
    owner_ = nullptr;
    return true;
}

void cTimer::Tick() {
    if (owner_)
        owner_->Proc(started_.elapsed(), timerId_);
}
