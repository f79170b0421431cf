/*
 * Implements the real waiter and generator. The waiter runs nested event loops until a second has
 * passed on a steady clock, and Interrupt quits the innermost loop. The generator is splitmix64,
 * seeded from the high-resolution clock.
 */
#include "core/services.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <chrono>

namespace kq {

namespace {

QElapsedTimer& SteadyClock() {
    // Started once, on first use, so SteadyMs counts from the first call.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}

}  // namespace

void EventLoopWaiter::WaitOneSecond() {
    interrupted_ = false;
    const qint64 end = SteadyMs() + 1000;
    // A loop that ends before the second is up, without an interrupt, is started again for the
    // time left.
    for (qint64 left = end - SteadyMs(); left > 0 && !interrupted_; left = end - SteadyMs()) {
        QEventLoop loop;
        // Saved and put back, so a wait started from an event handler inside this one leaves
        // Interrupt pointing at the loop still running.
        QEventLoop* outer = waiting_;
        waiting_ = &loop;
        QTimer::singleShot(static_cast<int>(left), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        waiting_ = outer;
    }
    // Cleared again so that the next wait is whole.
    interrupted_ = false;
}

void EventLoopWaiter::Interrupt() {
    interrupted_ = true;
    if (waiting_ != nullptr) {
        waiting_->quit();
    }
}

void EventLoopWaiter::PumpEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(20);
}

qint64 EventLoopWaiter::SteadyMs() {
    return SteadyClock().elapsed();
}

SystemRandom::SystemRandom() {
    Reseed();
}

double SystemRandom::Uniform() {
    // splitmix64: small, fast and good enough for quiz draws and practice players.
    state_ += 0x9E3779B97F4A7C15ULL;
    unsigned long long z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // The top 53 bits, scaled down, give a value in [0, 1).
    return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

void SystemRandom::Reseed() {
    state_ = static_cast<unsigned long long>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

}  // namespace kq
