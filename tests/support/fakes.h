// Fake seams for time and chance: a clock that only moves when the code waits, with scripted
// events that run "during" a wait, as window events would.
#pragma once

#include <QDateTime>
#include <functional>
#include <map>
#include <vector>

#include "core/services.h"

namespace kq::test {

class FakeWaiter : public Waiter {
public:
    void WaitOneSecond() override {
        ++secondsWaited;
        Advance(1000);
    }
    void PumpEvents() override {
        ++pumps;
        Advance(kPumpMs);
    }
    qint64 SteadyMs() override { return now; }
    void Interrupt() override { ++interrupts; }

    // Runs `event` the first time the clock reaches `atMs`, inside a wait.
    void At(qint64 atMs, std::function<void()> event) { events.emplace(atMs, std::move(event)); }
    // Runs `tick` after every step of the clock (a practice world's timer, say).
    std::vector<std::function<void()>> onTick;

    static constexpr qint64 kPumpMs = 10;
    qint64 now = 0;
    int secondsWaited = 0;
    int pumps = 0;
    int interrupts = 0;
    std::multimap<qint64, std::function<void()>> events;

private:
    void Advance(qint64 ms) {
        now += ms;
        while (!events.empty() && events.begin()->first <= now) {
            auto event = std::move(events.begin()->second);
            events.erase(events.begin());
            event();
        }
        for (auto& tick : onTick) {
            tick();
        }
    }
};

class FixedClock : public Clock {
public:
    QDateTime Now() override { return now; }
    QDateTime now = QDateTime(QDate(2026, 12, 13), QTime(19, 29, 0));
};

// Deterministic draws: the scripted values first, then a fixed sequence.
class ScriptedRandom : public Random {
public:
    double Uniform() override {
        if (!script.empty()) {
            const double value = script.front();
            script.erase(script.begin());
            return value;
        }
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state_ >> 11) * (1.0 / 9007199254740992.0);
    }
    void Reseed() override { ++reseeds; }

    std::vector<double> script;
    int reseeds = 0;

private:
    unsigned long long state_ = 42;
};

}  // namespace kq::test
