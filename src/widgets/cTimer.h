#pragma once
// An interval timer without a window of its own; it calls its owner on every tick through the
// event loop of the thread that started it. The owner is not kept alive: it stops the timer
// before it goes away.

#include <QElapsedTimer>
#include <QTimer>

class ITimer;

class cTimer {
public:
    cTimer();
    // Stops the timer.
    ~cTimer();
    cTimer(const cTimer&) = delete;
    cTimer& operator=(const cTimer&) = delete;

    // Starts ticking every `nInterval` ms (at least 10) into `Owner`; false, changing nothing,
    // while a timer is already running.
    bool TmrStart(ITimer* Owner, int nInterval, int lTimerID);
    // Stops a running timer; true, also when none was running.
    bool TmrStop();
    // Whether a timer is running.
    bool IsRunning() const { return timer_.isActive(); }

private:
    void Tick();

    QTimer timer_;
    QElapsedTimer started_;
    ITimer* owner_ = nullptr;
    int timerId_ = 0;
};
