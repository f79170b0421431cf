// Fuzzes the quiz file reader. Whatever the bytes, reading never crashes or hangs, a successful
// read holds only what the table's limits allow, and a failure is described to the host.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "quizdata/quiz_file.h"

#define CHECK(condition) ((condition) ? void() : Fail(__LINE__))

namespace {

// Stops the run at a broken invariant, naming its line.
void Fail(int line) {
    std::fprintf(stderr, "invariant broken at line %d\n", line);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = kq::SplitFileLines(kq::DecodeFileText(bytes));

    static kq::QuestionTable table;  // large: kept between runs, emptied by the reader
    kq::QuizHeader header;
    const kq::QuizLoadResult result = kq::ReadQuizLines(lines, table, header);

    CHECK(result.ok() == result.Message(QStringLiteral("x.KTZ")).isEmpty());
    CHECK(header.rounds.size() <= 2 && header.tieBreakers.size() <= 2);
    // A choice count the table cannot hold is kept only as what was read before the failure
    // that it causes (or that comes first, when the file ends).
    for (int k = 0; k <= kq::kMaxQuestions; ++k) {
        CHECK(table.ChoiceCount[k] <= kq::kCommentSlot ||
              ((result.error == kq::QuizLoadError::TooManyChoices ||
                result.error == kq::QuizLoadError::EndsBeforeQuestion) &&
               result.question == k));
    }
    CHECK(table.QuestionText[0].isEmpty());
    return 0;
}
