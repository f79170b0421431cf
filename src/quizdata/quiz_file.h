// Quiz files (*.KTZ): six header lines, then one block of lines per question. The reader finds
// its data by line order, by the first colon of a line and by two-character tails, never by the
// label words; the writers below produce exactly the lines the reader expects.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "core/file_text.h"

namespace kq {

inline const QString kMultipleChoice = QStringLiteral("Multiple Choice");
inline const QString kDirectAnswer = QStringLiteral("Direct Answer");
inline const QString kFindThePhrase = QStringLiteral("Find The Phrase");

// The quiz type, read once from its name; a name that differs from the three in any way (letter
// case included) is no type, and such a quiz offers no question.
enum class QuizType { None, MultipleChoice, DirectAnswer, FindThePhrase };

inline QuizType ParseQuizType(const QString& name) {
    if (name == kMultipleChoice) {
        return QuizType::MultipleChoice;
    }
    if (name == kDirectAnswer) {
        return QuizType::DirectAnswer;
    }
    if (name == kFindThePhrase) {
        return QuizType::FindThePhrase;
    }
    return QuizType::None;
}

inline QString QuizTypeName(QuizType type) {
    switch (type) {
        case QuizType::MultipleChoice:
            return kMultipleChoice;
        case QuizType::DirectAnswer:
            return kDirectAnswer;
        case QuizType::FindThePhrase:
            return kFindThePhrase;
        case QuizType::None:
            break;
    }
    return QString();
}

inline constexpr int kMaxQuestions = 100;
inline constexpr int kCommentSlot = 10;

// The loaded quiz, indexed by question number 1 to 100 (index 0 is never used). Texts are kept
// as found after the label's colon, with the blank that follows it; slot 10 of AnswerText holds
// the whole comment line, label included.
struct QuestionTable {
    std::array<QString, kMaxQuestions + 1> QuestionText;
    std::array<std::int16_t, kMaxQuestions + 1> ChoiceCount{};
    std::array<std::int16_t, kMaxQuestions + 1> CorrectChoice{};
    std::array<std::array<QString, kCommentSlot + 1>, kMaxQuestions + 1> AnswerText;

    void Clear();
};

// What the header gives the console's four labels.
struct QuizHeader {
    QString title;
    QString type;
    QuizType quizType = QuizType::None;  // the type line read, once, where the file is read
    QString rounds;                      // the last two characters of line 4, trimmed
    QString tieBreakers;                 // the last two characters of line 5, trimmed
};

enum class QuizLoadError {
    None,
    CannotOpen,
    EndsInHeader,
    EndsBeforeQuestion,  // the file ends inside or before the block of `question`
    UnknownType,
    TooManyQuestions,  // rounds plus tie breakers above 100; the first 100 are loaded
    TooManyChoices,    // a choice count the table cannot hold; loading stops there
};

struct QuizLoadResult {
    QuizLoadError error = QuizLoadError::None;
    int question = 0;  // the question concerned, for EndsBeforeQuestion and TooManyChoices
    int count = 0;     // the number of questions or choices announced
    QString reason;    // the system's reason, for CannotOpen

    bool ok() const { return error == QuizLoadError::None; }
    // The failure in the host's words, naming the file.
    QString Message(const QString& fileName) const;
};

// Reads a quiz file into `table` and `header`. The table is emptied first and afterwards holds
// everything read before a failure, which the result describes.
QuizLoadResult ReadQuizFile(const QString& path, QuestionTable& table, QuizHeader& header);

// The same reading over the lines of a quiz file.
QuizLoadResult ReadQuizLines(const QStringList& lines, QuestionTable& table, QuizHeader& header);

// "Text after the colon": everything after the first ":" of the line, untrimmed; the whole line
// when it has no colon.
QString TextAfterColon(const QString& line);

// The lines a quiz file is made of, as the wizard and the sample quiz write them.
QStringList QuizHeaderLines(const QString& date, const QString& title, const QString& type,
                            const QString& rounds, const QString& tieBreakers,
                            const QString& fileName);
QStringList ChoiceQuestionLines(int number, const QString& question, const QStringList& choices,
                                int correct, const QString& comment);
QStringList DirectQuestionLines(int number, const QString& question, const QString& answer,
                                const QString& comment);
QStringList PhraseQuestionLines(int number, const QString& phrase,
                                const std::array<QString, 3>& scrambles, const QString& comment);

// Writes a quiz file: every line ended by CR LF, replacing any file of that name whole.
FileResult WriteQuizFile(const QString& path, const QStringList& lines);

}  // namespace kq
