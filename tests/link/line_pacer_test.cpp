// The pacing of the host's lines, step by step with time passed in: what each step writes
// (the lines, the PING behind them, when the next may go), what confirms them, and the pace
// learned from confirmations that come late.
#include "link/line_pacer.h"

#include <gtest/gtest.h>

namespace kq {
namespace {

enum class Do {
    Take,         // the console's line `arg`
    Hold,         // the console holds `arg` more lines
    Pump,         // writes what may go, the server not echoing
    PumpEchoing,  // the same where the server echoes the host's lines
    Pong,         // a PONG with the token `arg`
    Echo,         // the host's line `arg` echoed
    Lose,         // the connection is lost, and a fresh one made
    CanTake,      // whether a line offered now is taken
    Pace,         // the pace kept now
    InFlight,     // lines written and not confirmed
};

struct Step {
    qint64 at;
    Do what;
    const char* arg;
    const char* expect;  // for Pump: the lines written ("again" where they stand in the
                         // transcript), the PING and "wake N", separated by "|"
};

QString Perform(LinePacer& pacer, const Step& step) {
    const QString arg = QString::fromUtf8(step.arg);
    switch (step.what) {
        case Do::Take:
            pacer.Take(arg);
            return QString();
        case Do::Hold:
            pacer.SetHeld(arg.toInt());
            return QString();
        case Do::Pump:
        case Do::PumpEchoing: {
            const LinePacer::Output out = pacer.Pump(step.at, step.what == Do::PumpEchoing);
            QStringList wire;
            for (const LinePacer::Written& line : out.lines) {
                wire << line.text + (line.inTranscript ? QStringLiteral(" again") : QString());
            }
            if (!out.ping.isEmpty()) {
                wire << QString::fromUtf8(out.ping);
            }
            if (out.wakeInMs) {
                wire << QStringLiteral("wake %1").arg(*out.wakeInMs);
            }
            return wire.join(u'|');
        }
        case Do::Pong:
            return pacer.OnPong(arg.toUtf8(), step.at) ? QStringLiteral("ours")
                                                       : QStringLiteral("not ours");
        case Do::Echo:
            return pacer.OnEcho(arg, step.at).value_or(QStringLiteral("none"));
        case Do::Lose:
            pacer.ForgetPings();
            pacer.TakeBackUnconfirmed();
            pacer.NewConnection();
            return QString();
        case Do::CanTake:
            return pacer.CanTake(step.at) ? QStringLiteral("yes") : QStringLiteral("no");
        case Do::Pace:
            return QString::number(pacer.PaceMs());
        case Do::InFlight:
            return QString::number(pacer.InFlight());
    }
    return QString();
}

struct Case {
    const char* name;
    int burst;
    std::vector<Step> steps;
};

TEST(LinePacer, StepByStep) {
    const Case cases[] = {
        {"a burst, a PING once the window fills, then one line an interval",
         3,
         {{0, Do::Take, "A", ""},
          {0, Do::Take, "B", ""},
          {0, Do::Take, "C", ""},
          {0, Do::Take, "D", ""},
          {0, Do::Take, "E", ""},
          {0, Do::Pump, "", "A|B|C|wake 1000"},
          {0, Do::CanTake, "", "no"},
          {1000, Do::Pump, "", "PING :kq1"},
          {1010, Do::Pong, "kq1", "ours"},
          {1010, Do::InFlight, "", "0"},
          {1010, Do::Pump, "", "wake 990"},
          {2000, Do::Pump, "", "D|wake 1000"},
          {3000, Do::Pump, "", "E|PING :kq2"},
          {3000, Do::Pace, "", "1000"}}},
        {"behind the last line the PING goes at once and takes the next line's turn",
         3,
         {{0, Do::CanTake, "", "yes"},
          {0, Do::Take, "A", ""},
          {0, Do::Pump, "", "A|PING :kq1"},
          {0, Do::CanTake, "", "yes"},
          {0, Do::Take, "B", ""},
          {0, Do::Pump, "", "B"},  // the PING out is not answered yet
          {0, Do::CanTake, "", "no"},
          {5, Do::Pong, "kq1", "ours"},
          {5, Do::InFlight, "", "1"},  // B came after the PING
          {5, Do::Pump, "", "PING :kq2"},
          {7, Do::Pong, "kq2", "ours"},
          {7, Do::InFlight, "", "0"},
          {7, Do::CanTake, "", "no"}}},
        {"lines the console holds keep the PING for later where the burst is short of tokens",
         2,
         {{0, Do::Hold, "2", ""},
          {0, Do::Take, "A", ""},
          {0, Do::Pump, "", "A"},
          {0, Do::Take, "B", ""},
          {0, Do::Pump, "", "B|wake 1000"},
          {1000, Do::Pump, "", "PING :kq1"}}},
        {"held lines with tokens to spare: the PING goes at once",
         3,
         {{0, Do::Hold, "2", ""}, {0, Do::Take, "A", ""}, {0, Do::Pump, "", "A|PING :kq1"}}},
        {"a late confirmation slows the pace, a prompt one brings it back a little at a time",
         3,
         {{0, Do::Take, "A", ""},
          {0, Do::Pump, "", "A|PING :kq1"},
          {10, Do::Pong, "kq1", "ours"},
          {1000, Do::Take, "B", ""},
          {1000, Do::Pump, "", "B|PING :kq2"},
          {3000, Do::Pong, "kq2", "ours"},  // 2 s where 10 ms was enough: held back
          {3000, Do::Pace, "", "1500"},
          {3000, Do::CanTake, "", "no"},  // nothing left of the burst
          {6000, Do::Take, "C", ""},
          {6000, Do::Take, "D", ""},
          {6000, Do::Pump, "", "C|PING :kq3"},  // one line at a time while the server is behind
          {6000, Do::Pong, "kq3", "ours"},
          {6000, Do::Pace, "", "1350"},
          {6000, Do::Pump, "", "wake 1350"},
          {7350, Do::Pump, "", "D|PING :kq4"}}},
        {"echoes confirm their line and every line before it, and no PING is sent",
         3,
         {{0, Do::Take, "A ", ""},
          {0, Do::Take, "B", ""},
          {0, Do::Take, "C", ""},
          {0, Do::PumpEchoing, "", "A |B|C"},
          {10, Do::Echo, "A", "A "},  // the server dropped the blank at its end
          {10, Do::InFlight, "", "2"},
          {10, Do::Echo, "Z", "none"},
          {20, Do::Echo, "C", "C"},
          {20, Do::InFlight, "", "0"},
          {20, Do::Echo, "B", "none"}}},
        {"lines unconfirmed when the connection goes are sent again, once each, in order",
         3,
         {{0, Do::Take, "A", ""},
          {0, Do::Take, "B", ""},
          {0, Do::Pump, "", "A|B|PING :kq1"},
          {100, Do::Lose, "", ""},
          {100, Do::InFlight, "", "0"},
          {100, Do::Take, "C", ""},
          {5000, Do::Pump, "", "A again|B again|C|PING :kq2"},
          {5001, Do::Pong, "kq1", "ours"},  // the lost connection's PING confirms nothing
          {5001, Do::InFlight, "", "3"},
          {5002, Do::Pong, "kq2", "ours"},
          {5002, Do::InFlight, "", "0"}}},
        {"PONGs that are not the pacer's",
         3,
         {{0, Do::Take, "A", ""},
          {0, Do::Pump, "", "A|PING :kq1"},
          {1, Do::Pong, "LAG1", "not ours"},
          {1, Do::Pong, "kq2", "not ours"},
          {1, Do::Pong, "kqx", "not ours"},
          {1, Do::InFlight, "", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinePacer pacer(c.burst, 1000);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            EXPECT_EQ(Perform(pacer, c.steps[i]), QString::fromUtf8(c.steps[i].expect))
                << "step " << i << " at " << c.steps[i].at;
        }
    }
}

TEST(LinePacer, CountsTheLinesWaitingAndTheirTime) {
    LinePacer pacer(2, 1000);
    pacer.SetHeld(3);
    for (const char* line : {"A", "B", "C"}) {
        pacer.Take(QString::fromLatin1(line));
    }
    // 6 lines, 2 of which may go now; without echoes 3 PINGs go between them.
    EXPECT_EQ(pacer.LinesWaiting(0, false).lines, 4);
    EXPECT_EQ(pacer.LinesWaiting(0, false).waitMs, 7000);
    EXPECT_EQ(pacer.LinesWaiting(0, true).waitMs, 4000);
    EXPECT_EQ(pacer.NotYetInTranscript(), (QStringList{"A", "B", "C"}));
}

}  // namespace
}  // namespace kq
