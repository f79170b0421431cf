// How long a round's scores take to reach players on IRC at the default pacing (a burst of 5
// lines, then one a second), against a private ngircd, from the moment the round-score
// announcement starts, with the burst already spent on the round's close, to the moment a
// player has the last line. Wall-clock time: 1,000 scorers take a quarter of an hour.
// Run: build/bench/irc_scores_bench --benchmark_filter=/10/ (or /100/, /1000/).
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QElapsedTimer>

#include "hosting/score_rules.h"
#include "link/irc_world.h"
#include "link/speech.h"
#include "support/ngircd_server.h"

namespace {

void BM_RoundScoresOverIrc(benchmark::State& state) {
    const int scorers = static_cast<int>(state.range(0));
    QStringList round;
    for (int i = 1; i <= scorers; ++i) {
        round << QStringLiteral("Player %1 1").arg(i);
    }
    const QStringList lines =
        QStringList{QStringLiteral("Scores for Round 1")} + kq::RoundAnnouncement(round);
    for (auto _ : state) {
        kq::test::NgircdServer server;
        if (!server.Start()) {
            state.SkipWithError("ngircd did not start");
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
        QElapsedTimer clock;
        clock.start();
        for (const QString& line : lines) {
            speech.Say(line);
        }
        const QByteArray last = lines.last().toUtf8();
        if (!player.WaitFor(" :" + last, 60000)) {
            state.SkipWithError("the last line never arrived");
            return;
        }
        state.SetIterationTime(static_cast<double>(clock.elapsed()) / 1000.0);
    }
    state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_RoundScoresOverIrc)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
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
