// Answer filing and the leader-board merge in a large room: both should grow in proportion to
// the transcript and the number of players, not with their product.
#include <benchmark/benchmark.h>

#include "hosting/answer_rules.h"
#include "hosting/leader_board.h"
#include "hosting/score_rules.h"
#include "quizdata/quiz_file.h"

namespace {

QString Player(int i) {
    return QStringLiteral("Player Number %1").arg(i);
}

// Every player answers twice, in a transcript of 2 x players lines.
void BM_CollectAndFile(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    QStringList transcript;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < players; ++i) {
            transcript << QStringLiteral("ESP from %1: %2").arg(Player(i)).arg(1 + (i + round) % 9);
        }
    }
    for (auto _ : state) {
        QStringList answers;
        for (const QString& line : transcript) {
            if (auto entry = kq::AnswerEntryFromLine(
                    line, kq::QuizKindFor(kq::QuizType::MultipleChoice), {})) {
                answers << *entry;
            }
        }
        QStringList first;
        QStringList last;
        kq::FileAnswers(answers, kq::QuizKindFor(kq::QuizType::MultipleChoice), first, last);
        benchmark::DoNotOptimize(last);
    }
    state.SetComplexityN(players);
}
BENCHMARK(BM_CollectAndFile)->RangeMultiplier(4)->Range(64, 16384)->Complexity();

// A round of a tenth of the players folded into a board of them all.
void BM_LeaderBoardMergeRound(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    QStringList totals;
    for (int i = 0; i < players; ++i) {
        totals << kq::TotalEntry(i % 50, Player(i));
    }
    std::vector<kq::RoundScore> round;
    for (int i = 0; i < players; i += 10) {
        round.push_back({Player(i), i % 3});
    }
    kq::LeaderBoard board;
    board.SetEntries(totals);
    for (auto _ : state) {
        board.MergeRound(round);
        benchmark::DoNotOptimize(board.Entries());
    }
    state.SetComplexityN(players);
}
BENCHMARK(BM_LeaderBoardMergeRound)->RangeMultiplier(4)->Range(64, 16384)->Complexity();

}  // namespace
