// Fuzzes the quiz file reader. Whatever the bytes, reading never crashes or hangs, the table
// holds only what its limits allow, and a failure is described to the host.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "quizdata/quiz_file.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = kq::SplitFileLines(kq::DecodeFileText(bytes));

    static kq::QuestionTable table;  // large: kept between runs, emptied by the reader
    kq::QuizHeader header;
    const kq::QuizLoadResult result = kq::ReadQuizLines(lines, table, header);

    Check(result.ok() == result.Message(QStringLiteral("x.KTZ")).isEmpty());
    Check(header.rounds.size() <= 2 && header.tieBreakers.size() <= 2);
    for (int k = 0; k <= kq::kMaxQuestions; ++k) {
        Check(table.ChoiceCount[k] <= kq::kCommentSlot ||
              (result.error == kq::QuizLoadError::TooManyChoices && result.question == k));
    }
    Check(table.QuestionText[0].isEmpty());
    return 0;
}
