// Fuzzes the reading of players' answers from transcript lines and their filing. Whatever the
// lines: an answer's name is never empty, never banned, never holds the separator and is never
// read back as another name; and each player has exactly one first and one latest answer.
#include <QSet>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/file_text.h"
#include "hosting/answer_rules.h"
#include "quizdata/quiz_file.h"

#define CHECK(condition) ((condition) ? void() : Fail(__LINE__))

namespace {

// Stops the run at a broken invariant, naming its line.
void Fail(int line) {
    std::fprintf(stderr, "invariant broken at line %d\n", line);
    std::abort();
}

QSet<QString> Names(const QStringList& entries, const kq::QuizKind& type) {
    QSet<QString> names;
    for (const QString& entry : entries) {
        names.insert(kq::AnswerEntryName(entry, type));
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const QString types[] = {kq::kMultipleChoice, kq::kDirectAnswer, kq::kFindThePhrase,
                             QStringLiteral("Trivia")};
    // The kind as the quiz file reader would choose it from the type line.
    const kq::QuizKind& type = kq::QuizKindFor(kq::ParseQuizType(types[data[0] % 4]));
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1),
                           static_cast<qsizetype>(size - 1));
    const QSet<QString> banned{QStringLiteral("Blue Fox"), QStringLiteral("A")};

    QStringList answers;
    for (const QString& line : kq::SplitTranscriptLines(kq::DecodeFileText(bytes))) {
        const std::optional<QString> entry = kq::AnswerEntryFromLine(line, type, banned);
        if (!entry) {
            continue;
        }
        const QString name = kq::AnswerEntryName(*entry, type);
        CHECK(!name.isEmpty() && !banned.contains(name));
        CHECK(!name.contains(kq::kNoBreakSpace) && name == kq::PlayerName(name));
        if (type.type() == kq::QuizType::MultipleChoice) {
            CHECK(*entry == name + u' ' + entry->back() && entry->back() >= u'1' &&
                  entry->back() <= u'9');
        } else {
            CHECK(entry->startsWith(name + kq::kNoBreakSpace));
        }
        answers << *entry;
    }

    QStringList first;
    QStringList last;
    kq::FileAnswers(answers, type, first, last);
    CHECK(Names(first, type) == Names(answers, type));
    CHECK(Names(last, type) == Names(answers, type));
    CHECK(first.size() == Names(answers, type).size() && last.size() == first.size());
    return 0;
}
