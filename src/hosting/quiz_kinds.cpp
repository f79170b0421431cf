// The three kinds of quiz, and the kind of no quiz at all. The one place where the quiz type
// decides anything.
#include "core/text_rules.h"
#include "hosting/countdown_rules.h"
#include "hosting/phrase_rules.h"
#include "hosting/quiz_kind.h"

namespace kq {

namespace {

// This is the question-number range the practice answers accept. AnswerLabels has no such check
// and relies on its caller checking first.
bool Known(int k) {
    return k >= 1 && k <= kMaxQuestions;
}

// Example: "ESP your answer to <host> only after the prompt."
QString OnlyAfterThePrompt(const AskedQuestion& asked) {
    return asked.prompt + QStringLiteral(" only after the prompt.");
}

class MultipleChoiceKind final : public QuizKind {
public:
    QuizType type() const override { return QuizType::MultipleChoice; }

    QList<std::pair<int, QString>> AnswerLabels(const QuestionTable& quiz, int k) const override {
        QList<std::pair<int, QString>> labels;
        // At most nine choices are shown, one per label. For example, ChoiceCount 4 gives "1 - …"
        // through "4 - …".
        for (int j = 1; j <= std::min<int>(quiz.ChoiceCount[k], 9); ++j) {
            labels.append({j, PlainDecimal(static_cast<long long>(j)) + QStringLiteral(" - ") +
                                  quiz.AnswerText[k][j]});
        }
        return labels;
    }

    QStringList Introduction(const AskedQuestion& asked) const override {
        return {asked.header,
                QStringLiteral("This quiz is multiple choice, so answers must be in the form of "
                               "a single character (1, 2, 3, etc.). Only your ") +
                    asked.acceptedAnswer + QStringLiteral(" answer will be recorded."),
                OnlyAfterThePrompt(asked)};
    }

    // Only labels with text are said; LoadQuestion empties the unused ones.
    QStringList QuestionLines(const AskedQuestion& asked) const override {
        QStringList lines{asked.question};
        for (int j = 1; j <= 9; ++j) {
            if (!asked.answers[j].isEmpty()) {
                lines << asked.answers[j];
            }
        }
        return lines;
    }

    std::optional<ReplyReading> ReadReply(QStringView reply) const override {
        // A reply must be exactly one digit from 1 to 9, so "10" or "0" is not an answer. The
        // entry is filed with a blank as separator and is not upper-cased.
        if (reply.size() != 1 || reply[0] < u'1' || reply[0] > u'9') {
            return std::nullopt;
        }
        return ReplyReading{reply, u' ', false};
    }

    // "name 3": the name is all but the blank and the digit.
    QStringView EntryName(const QString& entry) const override {
        // An entry shorter than two characters is returned whole as the name.
        return entry.size() >= 2 ? QStringView(entry).first(entry.size() - 2) : QStringView(entry);
    }

    void Judge(RoundJudge& judge) const override { judge.ScoreChoices(); }

    std::optional<QString> PracticeAnswer(const QuestionTable& quiz, int k, bool correct,
                                          Random& random) const override {
        if (!Known(k) || quiz.ChoiceCount[k] <= 0) {
            return std::nullopt;
        }
        const int count = std::min<int>(quiz.ChoiceCount[k], 9);
        const int right = quiz.CorrectChoice[k];
        // With fewer than two choices there is no wrong choice to give, so the right one is sent.
        if (correct || count < 2) {
            return PlainDecimal(static_cast<long long>(right));
        }
        // The pick is drawn from the other choices by skipping over the right one. With right = 2,
        // a pick of 2 becomes 3 and a pick of 3 becomes 4.
        int pick = random.Between(1, count - 1);
        if (pick >= right) {
            ++pick;
        }
        return PlainDecimal(static_cast<long long>(pick));
    }
};

class DirectAnswerKind final : public QuizKind {
public:
    QuizType type() const override { return QuizType::DirectAnswer; }

    QList<std::pair<int, QString>> AnswerLabels(const QuestionTable& quiz, int k) const override {
        return {{1, quiz.AnswerText[k][1]}};
    }

    QStringList Introduction(const AskedQuestion& asked) const override {
        return {asked.header, OnlyAfterThePrompt(asked)};
    }

    QStringList QuestionLines(const AskedQuestion& asked) const override {
        return {QStringLiteral("This quiz is direct answer. You must prefix your answer with a "
                               "dollar sign '$' otherwise it will not be collected."),
                asked.question};
    }

    // "$ Paris" reads as "Paris", filed upper-cased after a no-break space. A bare "$" still reads
    // as an empty answer.
    std::optional<ReplyReading> ReadReply(QStringView reply) const override {
        if (!reply.startsWith(u'$')) {
            return std::nullopt;
        }
        return ReplyReading{TrimSpacesView(reply.sliced(1))};
    }

    void Judge(RoundJudge& judge) const override { judge.ReviewAnswers(); }

    std::optional<QString> PracticeAnswer(const QuestionTable& quiz, int k, bool correct,
                                          Random& random) const override {
        if (!Known(k)) {
            return std::nullopt;
        }
        const QString answer = TrimSpaces(quiz.AnswerText[k][1]);
        if (correct) {
            // A right answer is sent in lower case about half the time.
            return QStringLiteral("$ ") + (random.Chance(0.5) ? answer.toLower() : answer);
        }
        // A wrong answer is the first half of the right one, at least one character, plus "x":
        // "Paris" gives "$Pax", and an empty answer gives "$x".
        return QStringLiteral("$") + answer.left(std::max<qsizetype>(1, answer.size() / 2)) +
               QStringLiteral("x");
    }
};

class FindThePhraseKind final : public QuizKind {
public:
    QuizType type() const override { return QuizType::FindThePhrase; }

    QString LoadHint() const override {
        return QStringLiteral("Show the first scramble by clicking 'Ask question'");
    }
    QString FirstAskCaption() const override { return QStringLiteral("Show First"); }

    QList<std::pair<int, QString>> AnswerLabels(const QuestionTable& quiz, int k) const override {
        // Labels 1 to 3 hold the three scrambles; the question text is the phrase itself.
        return {{1, quiz.AnswerText[k][1]}, {2, quiz.AnswerText[k][2]}, {3, quiz.AnswerText[k][3]}};
    }
    int Stages() const override { return 3; }

    QStringList Introduction(const AskedQuestion& asked) const override {
        return {
            asked.header,
            QStringLiteral("This is clue number ") + asked.clueWord + QStringLiteral(" of three."),
            QStringLiteral("Your answers must match the hidden phrase exactly to be correct, "
                           "however, Capitalisation, UPPERCASE, lowercase will not affect "
                           "the result."),
            OnlyAfterThePrompt(asked)};
    }

    QStringList QuestionLines(const AskedQuestion& asked) const override {
        // The dash length follows the phrase, not the scramble: a 10-character phrase puts 18
        // dashes above and below.
        const QString dashes = PhraseDashLine(asked.question);
        return {dashes, asked.scramble, dashes};
    }

    // Any reply is a try at the phrase.
    std::optional<ReplyReading> ReadReply(QStringView reply) const override {
        // Every reply is filed upper-cased after a no-break space, so "the end" becomes "THE END".
        return ReplyReading{reply};
    }

    bool RepeatsScrambleAt(int secondsLeft) const override { return RepeatsScramble(secondsLeft); }
    void Judge(RoundJudge& judge) const override { judge.JudgeStage(); }

    std::optional<QString> PracticeAnswer(const QuestionTable& quiz, int k, bool correct,
                                          Random& random) const override {
        if (!Known(k)) {
            return std::nullopt;
        }
        QString phrase = TrimSpaces(quiz.QuestionText[k]);
        // A wrong try replaces one random character with 'Q'. An empty phrase is sent empty.
        if (!correct && !phrase.isEmpty()) {
            phrase[random.Between(0, static_cast<int>(phrase.size()) - 1)] = u'Q';
        }
        return random.Chance(0.5) ? phrase.toLower() : phrase;
    }
};

// No quiz loaded, or a type the program does not know: nothing is shown, said or collected.
class NoQuizKind final : public QuizKind {
public:
    // Each member either returns nothing or does nothing.
    QuizType type() const override { return QuizType::None; }
    QList<std::pair<int, QString>> AnswerLabels(const QuestionTable&, int) const override {
        return {};
    }
    QStringList Introduction(const AskedQuestion&) const override { return {}; }
    QStringList QuestionLines(const AskedQuestion&) const override { return {}; }
    std::optional<ReplyReading> ReadReply(QStringView) const override { return std::nullopt; }
    void Judge(RoundJudge&) const override {}
    std::optional<QString> PracticeAnswer(const QuestionTable&, int, bool, Random&) const override {
        return std::nullopt;
    }
};

}  // namespace

// Multiple Choice and Direct Answer use these defaults; only Find The Phrase overrides them.
QString QuizKind::LoadHint() const {
    return QStringLiteral("Show the question by clicking 'Ask question'");
}

QString QuizKind::FirstAskCaption() const {
    return QStringLiteral("Ask Question");
}

// The name runs up to the first no-break space, the same split SplitPhraseAnswer makes; without
// one, the whole entry is the name.
QStringView QuizKind::EntryName(const QString& entry) const {
    const qsizetype separator = entry.indexOf(kNoBreakSpace);
    return separator < 0 ? QStringView(entry) : QStringView(entry).first(separator);
}

bool QuizKind::RepeatsScrambleAt(int) const {
    return false;
}

// The kinds are function-local statics built once, so every returned reference stays valid for the
// rest of the program. Any value the switch does not list falls through to the kind of no quiz.
const QuizKind& QuizKindFor(QuizType type) {
    static const MultipleChoiceKind multipleChoice;
    static const DirectAnswerKind directAnswer;
    static const FindThePhraseKind findThePhrase;
    static const NoQuizKind none;
    switch (type) {
        case QuizType::MultipleChoice:
            return multipleChoice;
        case QuizType::DirectAnswer:
            return directAnswer;
        case QuizType::FindThePhrase:
            return findThePhrase;
        case QuizType::None:
            break;
    }
    return none;
}

void TellPlayersTheQuiz(SimulatedPlayers& players, const QuizKind& kind,
                        const QuestionTable& quiz) {
    // The question table is copied into the lambda by value. The kind is held by reference, which
    // the statics of QuizKindFor keep alive.
    players.SetQuiz([&kind, quiz](int k, bool correct, Random& random) {
        return kind.PracticeAnswer(quiz, k, correct, random);
    });
}

}  // namespace kq
