// How long loading a full quiz takes, with long question lines.
#include <benchmark/benchmark.h>
#include <QTemporaryDir>

#include "quizdata/quiz_file.h"

namespace {

void BM_ReadFullChoiceQuiz(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.KTZ"));
    // range(0) is 40 or 2000, and the same filler is used for each question, its four choices and
    // its comment.
    const QString filler(static_cast<qsizetype>(state.range(0)), u'x');
    QStringList lines = kq::QuizHeaderLines(QStringLiteral("01 Jan 2026"), QStringLiteral("Big"),
                                            kq::kMultipleChoice, QStringLiteral("99"),
                                            QStringLiteral("1"), QStringLiteral("big.KTZ"));
    // With kMaxQuestions questions, the quiz is full.
    for (int k = 1; k <= kq::kMaxQuestions; ++k) {
        lines += kq::ChoiceQuestionLines(k, filler, {filler, filler, filler, filler}, 2, filler);
    }
    // The file is written once, before the loop, so only the reading is timed; the table and
    // header below are reused by every iteration.
    kq::WriteQuizFile(path, lines);

    kq::QuestionTable table;
    kq::QuizHeader header;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kq::ReadQuizFile(path, table, header));
    }
}
BENCHMARK(BM_ReadFullChoiceQuiz)->Arg(40)->Arg(2000);

}  // namespace
