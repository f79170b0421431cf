// Fuzzes the reading of players' answers from transcript lines and their filing. Whatever the
// lines: an answer's name is never empty, never banned, never holds the separator and is never
// read back as another name; and each player has exactly one first and one latest answer.
#include <QSet>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/file_text.h"
#include "hosting/answer_rules.h"
#include "quizdata/quiz_file.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

QSet<QString> Names(const QStringList& entries, const QString& type) {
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
    const QString& type = types[data[0] % 4];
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
        Check(!name.isEmpty() && !banned.contains(name));
        Check(!name.contains(kq::kNoBreakSpace) && name == kq::PlayerName(name));
        if (type == kq::kMultipleChoice) {
            Check(*entry == name + u' ' + entry->back() && entry->back() >= u'1' &&
                  entry->back() <= u'9');
        } else {
            Check(entry->startsWith(name + kq::kNoBreakSpace));
        }
        answers << *entry;
    }

    QStringList first;
    QStringList last;
    kq::FileAnswers(answers, type, first, last);
    Check(Names(first, type) == Names(answers, type));
    Check(Names(last, type) == Names(answers, type));
    Check(first.size() == Names(answers, type).size() && last.size() == first.size());
    return 0;
}
