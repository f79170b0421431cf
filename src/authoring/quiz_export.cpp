/*
 * This code turns a loaded quiz's question table and header into GIFT or Aiken text. ExportQuiz
 * takes a BankKind from the header's type, refuses phrase and untyped quizzes, and sends Direct
 * Answer quizzes only to GIFT. Gift writes a category line, then per question its text, the kind's
 * answer lines and any comment. Aiken writes lettered choices and an ANSWER line. Both walk the
 * table from question 1 to QuestionsOf(header), and every line ends in CR LF.
 */
#include "authoring/quiz_export.h"

#include "core/text_rules.h"

namespace kq {

namespace {

// The header's count texts are rounded and added, then capped at kMaxQuestions: "10" and "5" give
// 15.
int QuestionsOf(const QuizHeader& header) {
    return std::min(kMaxQuestions, RoundHalfEven(NumericValue(header.rounds)) +
                                       RoundHalfEven(NumericValue(header.tieBreakers)));
}

// The comment as the console shows it: the line from its 9th character on, trimmed.
QString CommentOf(const QString& line) {
    // A line of 8 or fewer characters has no comment.
    return line.size() > 8 ? TrimSpaces(MidFrom(line, 9)) : QString();
}

// What a bank holds of each kind of quiz: a question's answers in GIFT, and whether an Aiken
// file can hold the quiz at all. "Find The Phrase" has none: neither format hides a phrase.
class BankKind {
public:
    virtual ~BankKind() = default;
    virtual QString GiftAnswers(const QuestionTable& table, int k) const = 0;
    virtual bool InAiken() const = 0;
};

class ChoiceBank final : public BankKind {
public:
    QString GiftAnswers(const QuestionTable& table, int k) const override {
        QString text;
        // At most nine choices are written. The correct one is marked "=" and the others "~": with
        // correct choice 2 of 3 the lines are "~A", "=B", "~C".
        for (int j = 1; j <= std::min<int>(table.ChoiceCount[k], 9); ++j) {
            text += (j == table.CorrectChoice[k] ? u'=' : u'~') +
                    GiftEscaped(TrimSpaces(table.AnswerText[k][j])) + QStringLiteral("\r\n");
        }
        return text;
    }
    bool InAiken() const override { return true; }
};

class DirectBank final : public BankKind {
public:
    QString GiftAnswers(const QuestionTable& table, int k) const override {
        return u'=' + GiftEscaped(TrimSpaces(table.AnswerText[k][1])) + QStringLiteral("\r\n");
    }
    bool InAiken() const override { return false; }
};

// A null result makes ExportQuiz refuse the quiz.
const BankKind* BankKindFor(QuizType type) {
    static const ChoiceBank choice;
    static const DirectBank direct;
    switch (type) {
        case QuizType::MultipleChoice:
            return &choice;
        case QuizType::DirectAnswer:
            return &direct;
        case QuizType::FindThePhrase:
        case QuizType::None:
            break;
    }
    return nullptr;
}

QString Gift(const QuestionTable& table, const QuizHeader& header, const BankKind& kind) {
    // The title is escaped but not trimmed. Each question becomes "text {", its answer lines, an
    // optional "####comment" line, then "}" and a blank line.
    QString text =
        QStringLiteral("$CATEGORY: ") + GiftEscaped(header.title) + QStringLiteral("\r\n\r\n");
    for (int k = 1; k <= QuestionsOf(header); ++k) {
        text += GiftEscaped(TrimSpaces(table.QuestionText[k])) + QStringLiteral(" {\r\n");
        text += kind.GiftAnswers(table, k);
        const QString comment = CommentOf(table.AnswerText[k][kCommentSlot]);
        if (!comment.isEmpty()) {
            text += QStringLiteral("####") + GiftEscaped(comment) + QStringLiteral("\r\n");
        }
        text += QStringLiteral("}\r\n\r\n");
    }
    return text;
}

QString Aiken(const QuestionTable& table, const QuizHeader& header) {
    QString text;
    for (int k = 1; k <= QuestionsOf(header); ++k) {
        text += TrimSpaces(table.QuestionText[k]) + QStringLiteral("\r\n");
        // The choices are lettered A to I. With 4 choices and correct 3, the line is "ANSWER: C".
        // A correct number outside 1 to the choice count leaves the letter empty.
        const int choices = std::min<int>(table.ChoiceCount[k], 9);
        for (int j = 1; j <= choices; ++j) {
            text += QChar(u'A' + j - 1) + QStringLiteral(". ") +
                    TrimSpaces(table.AnswerText[k][j]) + QStringLiteral("\r\n");
        }
        const int correct = table.CorrectChoice[k];
        text +=
            QStringLiteral("ANSWER: ") +
            (correct >= 1 && correct <= choices ? QString(QChar(u'A' + correct - 1)) : QString()) +
            QStringLiteral("\r\n\r\n");
    }
    return text;
}

}  // namespace

QString GiftEscaped(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (QChar c : text) {
        if (QStringLiteral("~=#{}:\\").contains(c)) {
            escaped += u'\\';
        }
        escaped += c;
    }
    return escaped;
}

ExportResult ExportQuiz(ExportFormat format, const QuestionTable& table, const QuizHeader& header) {
    // The kind is checked before the format, so a phrase quiz gets the same refusal in either
    // format.
    const BankKind* kind = BankKindFor(ParseQuizType(header.type));
    if (kind == nullptr) {
        return {QString(), QStringLiteral("Only Multiple Choice and Direct Answer quizzes can be "
                                          "exported: GIFT and Aiken have no hidden phrases.")};
    }
    if (format == ExportFormat::Aiken) {
        if (!kind->InAiken()) {
            return {QString(), QStringLiteral("An Aiken file holds multiple choice questions "
                                              "only: export a Direct Answer quiz as GIFT.")};
        }
        return {Aiken(table, header), QString()};
    }
    return {Gift(table, header, *kind), QString()};
}

}  // namespace kq
