// The results store on an SQLite file: recording one round of a very large game, and reading the
// standings of a long season. Goals: a round in under 10 ms, the standings in under 100 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "results/sql_results_store.h"

namespace kq {
namespace {

GameFacts Game(int number) {
    return {QStringLiteral("game-%1").arg(number),
            QDateTime(QDate(2026, 1, 1).addDays(number % 365), QTime(20, 0)),
            QStringLiteral("Season.KTZ"),
            QStringLiteral("Season"),
            QStringLiteral("Quiz Master"),
            QStringLiteral("practice")};
}

RoundRecord Round(int number, int players, int offset) {
    RoundRecord round{number, false, {}};
    round.scores.reserve(static_cast<std::size_t>(players));
    for (int p = 0; p < players; ++p) {
        const int points = (p + offset + number) % 3;
        round.scores.push_back({QStringLiteral("Player %1").arg(p + offset), points, points});
    }
    return round;
}

// One round of 5,000 players, one transaction, on a file.
void BM_RecordRoundOf5000Players(benchmark::State& state, bool tidy) {
    QTemporaryDir dir;
    auto store = SqlResultsStore::OpenSqlite(dir.filePath(kResultsFile));
    const GameFacts game = Game(1);
    int number = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const RoundRecord round = Round(++number, 5000, 0);
        state.ResumeTiming();
        if (!store->RecordRound(game, round).ok) {
            state.SkipWithError("the round was not recorded");
        }
        if (tidy) {
            store->Tidy();
        }
    }
}
BENCHMARK_CAPTURE(BM_RecordRoundOf5000Players, alone, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// With the store's upkeep that the recorder's thread does after each round, before the next one
// comes: the write-ahead log folded back into the file, which waits for the disk.
BENCHMARK_CAPTURE(BM_RecordRoundOf5000Players, and_tidy, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The standings of a season of 1,000 games with 100 players each (two rounds a game), drawn
// from 299 regulars.
void BM_SeasonStandings(benchmark::State& state) {
    QTemporaryDir dir;
    auto store = SqlResultsStore::OpenSqlite(dir.filePath(kResultsFile));
    for (int g = 0; g < 1000; ++g) {
        const int offset = (g * 37) % 200;
        store->RecordRound(Game(g), Round(1, 100, offset));
        store->RecordRound(Game(g), Round(2, 100, offset));
    }
    ListQuery query;
    query.season = {QDate(2026, 1, 1), QDate(2026, 12, 31)};
    for (auto _ : state) {
        const std::vector<Standing> standings = store->Standings(query, StandingsOrder::Points);
        if (standings.size() != 299) {
            state.SkipWithError("the standings are incomplete");
        }
        benchmark::DoNotOptimize(standings.data());
    }
}
BENCHMARK(BM_SeasonStandings)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kq

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
