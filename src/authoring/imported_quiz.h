// A question bank read for import: the questions a quiz file can hold, in the order the source
// gives them, and every question left out with its line, its first words and the reason. The
// readers (Aiken, GIFT, CSV, Open Trivia Database) are pure functions from a file's text to one
// of these; turning it into quiz files is left to PlanImport (quiz_import.h).
#pragma once

#include <QList>
#include <QString>

#include "authoring/quiz_draft.h"

namespace kq {

struct SkippedQuestion {
    int line = 0;    // 1-based line of the file where the question starts
    QString words;   // the question's first words, for the host to find it
    QString reason;  // why it was left out, in the host's words

    bool operator==(const SkippedQuestion&) const = default;
};

struct ImportedQuiz {
    QString title;  // what the source suggests as a title (a category); may be empty
    QuizType type = QuizType::None;
    QList<DraftQuestion> questions;  // all of `type`, texts on one line, 1 to 9 choices
    QList<SkippedQuestion> skipped;
};

// Collects a reader's questions and keeps only what a quiz file can hold. A reader hands over
// every question it understood with its own type; Finish() chooses the quiz's type (the one
// most questions have, "Multiple Choice" on a tie) and leaves out the others with a reason.
class ImportCollector {
public:
    void Add(int line, QuizType type, DraftQuestion question);
    void Skip(int line, const QString& text, const QString& reason);
    void SuggestTitle(const QString& title);
    ImportedQuiz Finish();

private:
    struct Entry {
        int line;
        QuizType type;
        DraftQuestion question;
    };
    QList<Entry> entries_;
    ImportedQuiz quiz_;
};

// A text as one line of a quiz file: control characters and line breaks become blanks, runs of
// blanks one blank, none at either end.
QString ImportedText(const QString& text);

// The first few words of a question, shortened, to name it in a list of skipped questions.
QString FirstWords(const QString& text);

// How a choice is named by letter in the formats that do so: "A" is 1. 0 for anything else.
int ChoiceForLetter(QChar letter);

}  // namespace kq
