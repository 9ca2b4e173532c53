#pragma once
// The owner side of cTimer.

class ITimer {
public:
    virtual ~ITimer() = default;

    // Called on every tick with the milliseconds since TmrStart and the timer's identifier.
    virtual void Proc(long long lElapsedMS, int lTimerID) = 0;
};
