// How long importing a large question bank takes: 10,000 GIFT questions read, and read then
// planned into the 100 quizzes they split into, with the quiz files' lines made.
#include <benchmark/benchmark.h>

#include "authoring/gift_reader.h"
#include "authoring/quiz_import.h"

namespace {

// Each question has the same shape: a comment line, a ::Qk:: title, a stem with escaped braces,
// one right answer with feedback, three wrong answers and a #### general feedback, so the text
// grows in proportion to the count.
QString GiftBank(int questions) {
    QString text = QStringLiteral("$CATEGORY: $course$/General knowledge\n\n");
    for (int k = 1; k <= questions; ++k) {
        // In the C++ literal, \\{ becomes \{ in the GIFT text, so the reader must take these
        // braces as part of the stem and not as the start of the answers.
        text += QStringLiteral(
                    "// question %1\n::Q%1:: Which of these is question number %1 of the bank, "
                    "asked \\{in braces\\}? {\n=Right answer %1#Well done\n~Wrong answer one\n"
                    "~Wrong answer two\n~Wrong answer three\n####Because it is number %1.\n}\n\n")
                    .arg(k);
    }
    return text;
}

void BM_ReadGift(benchmark::State& state) {
    const QString text = GiftBank(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(kq::ReadGift(text));
    }
    // The counter is the text's length in QString units, the same for every iteration.
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadGift)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// Each iteration reads the bank afresh before planning, so subtracting BM_ReadGift's time leaves
// the cost of the planning.
void BM_ImportGiftIntoQuizzes(benchmark::State& state) {
    const QString text = GiftBank(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const kq::ImportedQuiz quiz = kq::ReadGift(text);
        const kq::ImportPlan plan =
            kq::PlanImport(quiz,
                           kq::ImportChoices{QStringLiteral("Bank"), QStringLiteral("95"),
                                             QStringLiteral("5"), QStringLiteral("bank"), true},
                           QStringLiteral("13 Dec 2026"), QStringLiteral("/nonexistent"));
        // Summing the sizes of every draft's Lines() makes each quiz file's lines, and gives
        // DoNotOptimize a value that depends on all of them.
        qsizetype lines = 0;
        for (const kq::QuizDraft& draft : plan.quizzes) {
            lines += draft.Lines().size();
        }
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_ImportGiftIntoQuizzes)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
