// Judging the answers of a big "Direct Answer" round for the host's review: each of 5,000
// answers compared with the solution (equal, close, wrong), the host's remembered decisions
// looked up, and the list entries made. The review should open at once: 20 ms at most.
#include <benchmark/benchmark.h>

#include "core/text_rules.h"
#include "hosting/quiz_kind.h"
#include "hosting/review_marks.h"

namespace {

// A room's answers: right, right but written otherwise, wrong, in other scripts, and a few the
// host decided on before.
QStringList Answers(int count, const QStringList& kinds) {
    QStringList entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        entries << QStringLiteral("Player Number %1").arg(i) + QChar(kq::kNoBreakSpace) +
                       kinds[i % kinds.size()].toUpper();
    }
    return entries;
}

void Judge(benchmark::State& state, const QString& solution, const QStringList& kinds) {
    const QStringList entries = Answers(static_cast<int>(state.range(0)), kinds);
    kq::RememberedQuestion before{1, QStringLiteral("Q"), solution, {}};
    for (int i = 0; i < 20; ++i) {
        before.decisions.append({kinds[i % kinds.size()].toUpper() + QString::number(i), true});
    }
    for (auto _ : state) {
        const kq::SolutionMatcher matcher(solution);
        const std::vector<kq::ReviewRow> rows = kq::MarkAnswers(entries, matcher, &before);
        QStringList items;
        items.reserve(static_cast<qsizetype>(rows.size()));
        for (const kq::ReviewRow& row : rows) {
            items << kq::ReviewItem(row);
        }
        benchmark::DoNotOptimize(items);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_JudgeReview(benchmark::State& state) {
    Judge(state, QStringLiteral("Beta Geminorum"),
          {"beta geminorum", "Beta  Geminorum.", "the beta geminorum", "beta gemnorum", "Pollux",
           "castor", "B\u00EAta Geminorum", "\u03B2 Gem", "alpha geminorum",
           "I think it is beta geminorum", "", "42"});
}
BENCHMARK(BM_JudgeReview)->Arg(200)->Arg(5000)->Unit(benchmark::kMillisecond);

// A long solution, which allows many slips, against answers nearly as long.
void BM_JudgeReviewLongSolution(benchmark::State& state) {
    const QString solution = QStringLiteral(
        "The Hitchhiker's Guide to the Galaxy and the Restaurant at the End of "
        "the Universe");
    Judge(state, solution,
          {solution,
           QStringLiteral("hitchhikers guide to the galaxy and the restaurant at the "
                          "end of the universe"),
           QStringLiteral("The Hitchhikers Guide to the Galaxy and Restaurant at End of Universe"),
           QStringLiteral("The Lord of the Rings and the Return of the King at the end of Middle "
                          "Earth"),
           QStringLiteral("zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"
                          "zzzzzzzzzzzzzz")});
}
BENCHMARK(BM_JudgeReviewLongSolution)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
