// How long a round's scores take to reach players on IRC at the default pacing (a burst of 5
// lines, then one a second), from the moment the round-score announcement starts, with the
// burst already spent on the round's close, to the moment a player has the last line: a line a
// player, or packed into as few lines as fit (--irc-compact-scores, the second argument 1).
// Against a private ngircd, which echoes nothing (PINGs confirm the lines and count in the
// pace), and InspIRCd with its echoes (its flood limits opened, so that the pace is the host's).
// Wall-clock time: 1,000 scorers a line each take a quarter of an hour and more.
// Run: build/bench/irc_scores_bench --benchmark_filter='Ngircd/100/0' (or Inspircd, /10/, /1000/,
// /1 for compact).
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QElapsedTimer>

#include "hosting/score_rules.h"
#include "link/irc_world.h"
#include "link/speech.h"
#include "support/inspircd_server.h"
#include "support/ngircd_server.h"

namespace {

struct EchoingInspircd : kq::test::InspircdServer {
    EchoingInspircd() : InspircdServer(Services::None) {}
};

template <class Server>
void BM_RoundScoresOverIrc(benchmark::State& state) {
    const int scorers = static_cast<int>(state.range(0));
    const bool compact = state.range(1) != 0;
    QStringList round;
    for (int i = 1; i <= scorers; ++i) {
        round << QStringLiteral("Player %1 1").arg(i);
    }
    const QStringList scores = kq::RoundAnnouncement(round);
    for (auto _ : state) {
        Server server;
        if (!server.Start()) {
            state.SkipWithError("the server did not start");
            return;
        }
        kq::test::IrcPlayer player(QStringLiteral("Watcher"));
        if (!player.Connect(server.port()) || !player.Join(QStringLiteral("#quiz"))) {
            state.SkipWithError("the player could not join");
            return;
        }
        kq::EventLoopWaiter waiter;
        kq::IrcOptions options;
        options.address.host = QStringLiteral("127.0.0.1");
        options.address.port = server.port();
        options.address.channel = QStringLiteral("#quiz");
        options.nick = QStringLiteral("QuizHost");
        options.compactScores = compact;
        kq::IrcWorld world(options, waiter);
        QTemporaryDir spool;
        kq::Speech speech(world, waiter, spool.filePath(QStringLiteral("temp.tmp")));
        if (!world.InitDDE(QStringLiteral("Kestrine Quiz"), speech.Callbacks())) {
            state.SkipWithError("the host could not join");
            return;
        }
        // The close of a round: "Closed!!!" and the solution spend the burst.
        for (const char* line : {"Closed!!!", "The question was ... ?", "The correct answer is 4",
                                 "A comment", "One more line"}) {
            speech.Say(QString::fromUtf8(line));
        }
        const QStringList lines =
            QStringList{QStringLiteral("Scores for Round 1")} + world.PackScores(scores);
        QElapsedTimer clock;
        clock.start();
        speech.SayAll(lines);
        const QByteArray last = lines.last().toUtf8();
        if (!player.WaitFor(" :" + last, 60000)) {
            state.SkipWithError("the last line never arrived");
            return;
        }
        state.SetIterationTime(static_cast<double>(clock.elapsed()) / 1000.0);
        state.counters["lines"] = static_cast<double>(lines.size());
    }
}
BENCHMARK(BM_RoundScoresOverIrc<kq::test::NgircdServer>)
    ->Name("Ngircd")
    ->ArgsProduct({{10, 100, 1000}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_RoundScoresOverIrc<EchoingInspircd>)
    ->Name("Inspircd")
    ->ArgsProduct({{10, 100, 1000}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
