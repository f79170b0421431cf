#include "authoring/quiz_export.h"

#include "core/text_rules.h"

namespace kq {

namespace {

int QuestionsOf(const QuizHeader& header) {
    return std::min(kMaxQuestions, RoundHalfEven(NumericValue(header.rounds)) +
                                       RoundHalfEven(NumericValue(header.tieBreakers)));
}

// The comment as the console shows it: the line from its 9th character on, trimmed.
QString CommentOf(const QString& line) {
    return line.size() > 8 ? TrimSpaces(MidFrom(line, 9)) : QString();
}

QString Gift(const QuestionTable& table, const QuizHeader& header, QuizType type) {
    QString text =
        QStringLiteral("$CATEGORY: ") + GiftEscaped(header.title) + QStringLiteral("\r\n\r\n");
    for (int k = 1; k <= QuestionsOf(header); ++k) {
        text += GiftEscaped(TrimSpaces(table.QuestionText[k])) + QStringLiteral(" {\r\n");
        if (type == QuizType::DirectAnswer) {
            text += u'=' + GiftEscaped(TrimSpaces(table.AnswerText[k][1])) + QStringLiteral("\r\n");
        } else {
            for (int j = 1; j <= std::min<int>(table.ChoiceCount[k], 9); ++j) {
                text += (j == table.CorrectChoice[k] ? u'=' : u'~') +
                        GiftEscaped(TrimSpaces(table.AnswerText[k][j])) + QStringLiteral("\r\n");
            }
        }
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
    const QuizType type = ParseQuizType(header.type);
    if (type == QuizType::FindThePhrase || type == QuizType::None) {
        return {QString(), QStringLiteral("Only Multiple Choice and Direct Answer quizzes can be "
                                          "exported: GIFT and Aiken have no hidden phrases.")};
    }
    if (format == ExportFormat::Aiken) {
        if (type != QuizType::MultipleChoice) {
            return {QString(), QStringLiteral("An Aiken file holds multiple choice questions "
                                              "only: export a Direct Answer quiz as GIFT.")};
        }
        return {Aiken(table, header), QString()};
    }
    return {Gift(table, header, type), QString()};
}

}  // namespace kq
