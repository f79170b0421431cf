// Seams for time and chance. The real ones wait on a steady clock while window events keep
// flowing, read the system clock and draw from a clock-seeded generator; tests use fakes that
// advance a fake clock and run scripted events, so a whole game runs in milliseconds.
#pragma once

#include <QDateTime>

class QEventLoop;

namespace kq {

class Waiter {
public:
    virtual ~Waiter() = default;

    // Returns one second after it was called, measured on a steady clock (a wait across
    // midnight still lasts one second); until then pending window events run.
    virtual void WaitOneSecond() = 0;

    // Runs pending window events once and returns at once, or after a short pause when there
    // are none, so that a loop calling it does not spin.
    virtual void PumpEvents() = 0;

    // Milliseconds on a steady clock, for measuring how long something has taken.
    virtual qint64 SteadyMs() = 0;

    // Ends a wait that is running now at once (the host has left); the next wait is whole.
    virtual void Interrupt() = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime Now() = 0;  // local date and time
};

class Random {
public:
    virtual ~Random() = default;
    virtual double Uniform() = 0;  // in [0, 1)
    virtual void Reseed() = 0;     // from the clock

    // A whole number from `low` to `high`, both included.
    int Between(int low, int high) {
        return low + static_cast<int>(Uniform() * static_cast<double>(high - low + 1));
    }
    bool Chance(double probability) { return Uniform() < probability; }
};

// The real seams.
class EventLoopWaiter : public Waiter {
public:
    void WaitOneSecond() override;
    void PumpEvents() override;
    qint64 SteadyMs() override;
    void Interrupt() override;

private:
    QEventLoop* waiting_ = nullptr;
    bool interrupted_ = false;
};

class SystemClock : public Clock {
public:
    QDateTime Now() override { return QDateTime::currentDateTime(); }
};

class SystemRandom : public Random {
public:
    SystemRandom();
    double Uniform() override;
    void Reseed() override;

private:
    unsigned long long state_ = 0;
};

}  // namespace kq
